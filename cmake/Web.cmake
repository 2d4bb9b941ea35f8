# The browser build: the game on libraries built by scripts/web into HINTCUBE_WEB_PREFIX, with
# threads (a cross-origin isolated page), WebGL 2 and the data folder in the browser's storage.
if(NOT HINTCUBE_WEB_PREFIX)
  message(FATAL_ERROR "HINTCUBE_WEB_PREFIX must name the folder of the browser libraries (scripts/web sets it)")
endif()
set(web_lib "${HINTCUBE_WEB_PREFIX}/lib")
set(web_include "${HINTCUBE_WEB_PREFIX}/include")

add_compile_options(-pthread -fexceptions)
add_compile_options(-include "${CMAKE_CURRENT_LIST_DIR}/web/include/linux-compat.h")
# The compiler takes the coroutine traits from std::experimental (see web/include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)
include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/include" "${web_include}" "${web_include}/SDL2")

# The packed assets are mounted here, and the game looks for them here.
set(HINTCUBE_ASSET_DIR "/assets")

find_package(Threads REQUIRED)
function(hintcube_web_import name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs "")
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${web_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
hintcube_web_import(PkgConfig::SDL2 SDL2)
hintcube_web_import(PkgConfig::SDL2_MIXER SDL2_mixer)
hintcube_web_import(PkgConfig::SDL2_TTF SDL2_ttf freetype)
hintcube_web_import(SQLite::SQLite3 sqlite3)
# Header-only on the desktop too; WebGL needs no loader and the font is packed with the assets.
hintcube_web_import(nlohmann_json::nlohmann_json)
hintcube_web_import(glm::glm)
hintcube_web_import(PkgConfig::EPOXY)
hintcube_web_import(PkgConfig::FONTCONFIG)

# hintcube_web_page(TARGET): links the game as hintcube.js/.wasm/.data beside the page.
function(hintcube_web_page target)
  set(web_dir "${PROJECT_SOURCE_DIR}/src/platform/sdl/web")
  set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
    # Workers made before the game starts: a thread asked for mid-frame starts at once.
    -sPTHREAD_POOL_SIZE=8
    -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
    -lidbfs.js
    "--js-library=${web_dir}/library.js"
    "--pre-js=${web_dir}/pre.js"
    "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets"
    "--preload-file=${font}@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js" "${web_dir}/library.js")
endfunction()

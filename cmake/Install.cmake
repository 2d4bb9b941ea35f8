# Installing and packaging: the game and its stage tool, their data under share/hintcube (found
# from the program's own folder, so any prefix works), the menu entry, icons, AppStream
# metainfo, manual pages and the package's documents. `cpack -G DEB` (scripts/package) makes
# the .deb, its dependencies computed from what the programs link.

set(HINTCUBE_APP_ID org.hintcube.Hintcube)
set(packaging_src "${PROJECT_SOURCE_DIR}/packaging")
set(packaging_out "${PROJECT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${packaging_out}")

install(TARGETS hintcube hintcube-stage RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/hintcube")

install(FILES "${packaging_src}/${HINTCUBE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${packaging_src}/${HINTCUBE_APP_ID}.metainfo.xml" "${packaging_out}/${HINTCUBE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${packaging_out}/${HINTCUBE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon is drawn once, as SVG; the theme's bitmap sizes are rendered from it at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg "${packaging_src}/hintcube.svg")
set(icon_pngs "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png "${packaging_out}/icons/${size}/${HINTCUBE_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_out}/icons/${size}"
    COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --output "${png}" "${icon_svg}"
    DEPENDS "${icon_svg}" VERBATIM)
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${HINTCUBE_APP_ID}.svg")

# Manual pages and the changelog go in compressed, as Debian keeps them; -n leaves the time
# out so that the same sources give the same package.
set(gzipped "")
function(hintcube_gzip source output)
  configure_file("${source}" "${packaging_out}/plain/${output}" @ONLY)
  add_custom_command(OUTPUT "${packaging_out}/${output}.gz"
    COMMAND gzip -9nc "${packaging_out}/plain/${output}" > "${packaging_out}/${output}.gz"
    DEPENDS "${packaging_out}/plain/${output}" "${source}")
  set(gzipped ${gzipped} "${packaging_out}/${output}.gz" PARENT_SCOPE)
endfunction()
hintcube_gzip("${packaging_src}/hintcube.6" hintcube.6)
hintcube_gzip("${packaging_src}/hintcube-stage.6" hintcube-stage.6)
hintcube_gzip("${packaging_src}/changelog" changelog)
install(FILES "${packaging_out}/hintcube.6.gz" "${packaging_out}/hintcube-stage.6.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${packaging_out}/changelog.gz" "${packaging_src}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
add_custom_target(hintcube_packaging ALL DEPENDS ${icon_pngs} ${gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hintcube)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Hintcube team")
set(CPACK_PACKAGE_CONTACT "The Hintcube team <team@hintcube.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D number-hint block puzzle")
set(CPACK_PACKAGE_DESCRIPTION "A box of blocks hides an object. Each face of a block shows how many blocks
of the object its row holds, and whether they form one run or several. Turn
the box, peel off slices and break every block that is not part of the
object; a wrong break costs a life. Comes with worlds of stages that logic
alone solves, two tutorials and a stage editor; hintcube-stage checks and
solves stage files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hintcube.org/")
# Computed from the programs' links by dpkg-shlibdeps; the font and the GL library are opened
# at run time (through fontconfig and libepoxy), so no link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
include(CPack)

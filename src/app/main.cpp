// hintcube: the game.
#include <iostream>

#include "app/lib/GameMain.h"

int main(int argc, char** argv) { return Game::App::Main(argc, argv, std::cout, std::cerr); }

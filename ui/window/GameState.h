// Which screen the game is on: Loading while start-up or a change of world runs, Main afterwards.
#pragma once

#include <string>

enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

// The value's name, or its number when it names no state.
std::string GameStateName(GameState state);

#pragma once

namespace Morvu {

/// The switchable scenes, each with one scene manager.
enum class SceneName : int { None = 0, Entry = 1, Level = 2, BubbleGame = 3, BubbleEditor = 4 };

/// The outcome of one played level.
enum class LevelResultStatus : int { None = 0, Abort = 1, Win = 2, Lose = 3 };

}  // namespace Morvu

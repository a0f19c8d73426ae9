/*
 * Numbers the command kinds and sorts some of them into classes. The dialogue kinds (1, 2) and the
 * choice kinds (11 to 13) do not overlap, and together they make up the key kinds.
 */
#pragma once
#include <cstdint>

namespace LnF::Game::Config {

// Kind of a command entry and of a detail record. Key commands are 1, 2, 11, 12, 13.
enum class CommandType : int32_t {
  COMMAND = 0,
  DIALOGUE = 1,
  DIALOGUEEXPRESSION = 2,
  // Numbered next to the choices but in none of the three classes, so a range test starting at 10
  // would wrongly include it.
  LINK = 10,
  CHOICE = 11,
  AFFINITYCHOICE = 12,
  AFFINITYCHECK = 13,
  STORYEND = 98,
  BACKTOMAINMENU = 99,
  LOCATION = 100,
  CHARACTERENTER = 101,
  CHARACTERLEAVE = 102,
  PLAYMUSIC = 103,
  STOPMUSIC = 104,
  CHARACTEREXPRESSION = 105,
  CHARACTERZOOM = 106,
  CHARACTERAVATAR = 107,
  CHARACTERANIMATION = 108,
  FADEIN = 109,
  FADEOUT = 110,
  SCREENSHAKE = 114,
  DEVICEVIBRATON = 115,
  SHARESECRETSCENE = 117,
  ENTERPLAYERNAME = 118,
  ENTERPETNAME = 119,
  CAMERAANIMATION = 120,
  POPUPWINDOW = 121,
  SECRETSCENEEXPRESSION = 122,
  ITEMCOLLECTION = 1000,
};

// The classes of command kinds every navigation rule uses.
inline bool IsKeyCommandType(CommandType t) {
  // A kind added to the choice or dialogue test must be added here too, or the key class no longer
  // covers both.
  return t == CommandType::DIALOGUE || t == CommandType::DIALOGUEEXPRESSION ||
         t == CommandType::CHOICE || t == CommandType::AFFINITYCHOICE ||
         t == CommandType::AFFINITYCHECK;
}
inline bool IsChoiceCommandType(CommandType t) {
  return t == CommandType::CHOICE || t == CommandType::AFFINITYCHOICE ||
         t == CommandType::AFFINITYCHECK;
}
inline bool IsDialogueCommandType(CommandType t) {
  return t == CommandType::DIALOGUE || t == CommandType::DIALOGUEEXPRESSION;
}

}  // namespace LnF::Game::Config

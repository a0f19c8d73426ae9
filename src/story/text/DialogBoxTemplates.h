#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace Framework {

class Story;

// The built-in templates of the dialogue boxes and the choice menu. Until the
// content templates carry UI component types they are built here, with the
// object names the content templates use:
//
//   SayDialog / NarrativeDialog        canvas, SayDialog or NarrativeDialog
//     DialogInput                      full-screen tap target
//       SpeechBubble                   the bubble (inactive), with a canvas group
//         SpeechImage, ThoughtBubble   the bubble images, each with an animator
//         NameBox/NameText             left name box (and its background)
//         NameBox_M/NameText_M         middle (the say box only)
//         NameBox_R/NameText_R         right (the say box only)
//         Text                         the line's label and its writer
//         NextArrow                    the blinking arrow
//
//   MenuDialog                         canvas, MenuDialog
//     Option0 .. Option3               the option buttons (MenuDialogEntry),
//                                      each an image with its label "Text"
//
// Each template is an inactive object tree named "<name> (template)", so
// nothing in it wakes; its copies are named "<name>".
class DialogBoxTemplates {
 public:
  static engine::GameObject* BuildSayDialog();
  static engine::GameObject* BuildNarrativeDialog();
  static engine::GameObject* BuildMenuDialog();

  // The story's wake step (StoryServices::wakeSteps): the boxes and the
  // menu exist before the first line or choice needs them.
  static void EnsureBoxes(Story& story);

  // An inactive copy of the built-in template, named after it, with its
  // component T. Without the template (or T on it) the player is told
  // through the error alert, whose button goes back to the title, and the
  // answer is null.
  template <class T>
  static T* InstantiateBox(const std::string& templateName) {
    engine::GameObject* copy = InstantiateTemplate(templateName);
    T* box = copy ? copy->GetComponent<T>() : nullptr;
    if (copy && !box) Discard(copy, templateName);
    return box;
  }

  // Reports the missing template through the error alert.
  static void ReportMissingTemplate(const std::string& templateName);

 private:
  static engine::GameObject* InstantiateTemplate(const std::string& templateName);
  static void Discard(engine::GameObject* copy, const std::string& templateName);
};

}  // namespace Framework

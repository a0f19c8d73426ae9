/*
 * Sends the background's ambient light and the character's own colour to the renderer through one
 * property block. Every change ends in the three-argument ApplyAmbient, which writes all three
 * properties, so none is left over from an earlier call.
 */
#include "stage/render/CharacterAmbientReceiver.h"

#include "engine/core/CloneMap.h"
#include "engine/render/Renderer.h"
#include "stage/background/Background.h"

// Applies before subscribing, because a background shown while this was disabled did not reach it.
void CharacterAmbientReceiver::OnEnable() {
  ApplyAmbient();
  Framework::Background::OnBackgroundShow.Add(this, &CharacterAmbientReceiver::OnBackgroundShown);
}

void CharacterAmbientReceiver::OnDisable() {
  Framework::Background::OnBackgroundShow.Remove(this, &CharacterAmbientReceiver::OnBackgroundShown);
}

void CharacterAmbientReceiver::RemapReferences(const engine::CloneMap& map) { map.Remap(render); }

void CharacterAmbientReceiver::ApplyAmbient() {
  Framework::Background::GetAmbientData(ambientLight, brightness);
  ApplyAmbient(ambientLight, brightness, selfColor);
}

void CharacterAmbientReceiver::ApplyAmbient(engine::Color light, float value, engine::Color own) {
  block.SetColor("_Color", light);
  block.SetFloat("_Value", value);
  block.SetColor("_Color2", own);
  if (engine::Renderer* r = render.Get()) r->SetPropertyBlock(block);
}

// Starts from white, not from the present colour: 0.5 given twice still leaves 0.5 in all four
// channels.
void CharacterAmbientReceiver::OverrideSelfColor(float f) {
  selfColor = {f, f, f, f};
  ApplyAmbient(ambientLight, brightness, selfColor);
}

void CharacterAmbientReceiver::RevertSelfColor() {
  selfColor = {1, 1, 1, 1};
  ApplyAmbient(ambientLight, brightness, selfColor);
}

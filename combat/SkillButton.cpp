#include "combat/SkillButton.h"

#include "platform/core/StaticState.h"

SkillButton::DelegateButton SkillButton::EventSkillButton;

namespace {
const engine::StaticReset skillButtonStatics{"SkillButton", engine::StaticScope::program,
                                             &SkillButton::ResetStatics};
} // namespace

void SkillButton::ResetStatics() {
    EventSkillButton.clear();
}

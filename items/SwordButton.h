#pragma once
// On each row of the sword list: the row's equip control calls GetIndex, which hands the row's
// position (the sword's list position) to the list as the message "SwordButton".

#include "platform/core/Component.h"

class SwordButton : public engine::Component {
public:
    SwordButton();

    void GetIndex();
};

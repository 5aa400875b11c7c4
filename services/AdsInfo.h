#pragma once
// On the parent of the offer panel: on its first frame it hides its first two children, the offer
// panel and the result panel, so neither shows before an offer is made.

#include "platform/core/Component.h"

class AdsInfo : public engine::Component {
public:
    void start() override;
};

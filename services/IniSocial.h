#pragma once
// Carried by the social object of the scenes; the sign-in itself is PlayGames' first frame, so
// this component has nothing of its own to do.

#include "platform/core/Component.h"

class IniSocial : public engine::Component {};

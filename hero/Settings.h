#pragma once
// The hero's audio and control settings, kept inside the hero record and copied by value.

struct Settings {
    bool mute = false;
    // Volumes from 0 to 1.
    float music = 0;
    float sound = 0;
    // Touch-pad sensitivity and turning speed of the hero.
    float joystick = 0;
    // The tutorial has not run yet for this hero.
    bool firstStart = false;

    Settings() = default;
    Settings(bool setMute, float setMusic, float setSound, float setJoystick, bool f)
        : mute(setMute), music(setMusic), sound(setSound), joystick(setJoystick), firstStart(f) {}

    bool operator==(const Settings&) const = default;
};

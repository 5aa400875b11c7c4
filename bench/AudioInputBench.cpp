// What the audio thread spends per device buffer, and what a frame of input costs with the
// on-screen controls of the touch layout.

#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenJoystick.h"
#include "platform/input/TouchPad.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

AudioClipRef tone(float seconds) {
    std::vector<float> s(std::size_t(seconds * kMixSampleRate) * 2);
    for (std::size_t i = 0; i < s.size() / 2; ++i)
        s[2 * i] = s[2 * i + 1] = 0.1f * std::sin(float(i) * 0.05f);
    return AudioClip::fromSamples("tone", std::move(s));
}

// A 1024-frame device buffer with N voices, half of them pitched (interpolated).
void BM_MixBuffer(benchmark::State& state) {
    AudioMixer mixer;
    AudioClipRef clip = tone(2);
    for (int v = 0; v < state.range(0); ++v)
        mixer.start({.clip = clip, .loop = true, .pitch = v % 2 ? 1.0f : 1.25f});
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// One frame with the stick, the camera pad and the attack button, two fingers moving.
void BM_InputFrameWithTouchControls(benchmark::State& state) {
    Input input;
    input.setScreenSize({1280, 720});
    OnScreenJoystick stick;
    stick.area = {{40, 460}, {220, 220}};
    TouchPad pad;
    pad.area = {{0, 0}, {1, 1}, true};
    OnScreenButton attack;
    attack.area = {{1080, 520}, {160, 160}};
    input.addControl(pad);
    input.addControl(stick);
    input.addControl(attack);
    input.feed(InputEvent::touchBegan(1, {150, 570}));
    input.feed(InputEvent::touchBegan(2, {700, 300}));
    input.beginFrame(1 / 60.0f);
    float x = 0;
    for (auto _ : state) {
        x = x > 100 ? 0 : x + 1;
        input.feed(InputEvent::touchMoved(1, {150 + x, 570}));
        input.feed(InputEvent::touchMoved(2, {700 + x, 300}));
        input.feed(InputEvent::keyPressed(KeyCode::w));
        input.beginFrame(1 / 60.0f);
        benchmark::DoNotOptimize(input.axis("Mouse X") + stick.horizontal());
    }
    input.removeControl(pad);
    input.removeControl(stick);
    input.removeControl(attack);
}
BENCHMARK(BM_InputFrameWithTouchControls);

} // namespace

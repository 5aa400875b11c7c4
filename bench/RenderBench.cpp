// Frame cost of the renderer at 1280x720 on whatever GL the machine has (Mesa's software
// renderer under SDL's offscreen driver in CI): a room of 200 lit shapes, a HUD with text and
// bars, with bloom on and off. glFinish makes the timing include the GPU work.

#include "platform/core/World.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <memory>

using namespace engine;

namespace {

// The renderer is constructed before any window exists, so it becomes usable only through init(),
// after Window::open. Members are destroyed in reverse order: the world goes first, then the
// renderer, and the window last.
struct Stage {
    std::unique_ptr<Window> window;
    Renderer renderer;
    World world;
    Bloom* bloom = nullptr;

    Stage() {
        // The final 0 keeps a driver already set in the environment; the call must come before the
        // window opens, because SDL reads the variable when its video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = Window::open({"bench", 1280, 720, false, false, false, true}, error);
        // init() runs only if the window opened, so error holds the message of whichever step
        // failed.
        if (!window || !renderer.init(error)) {
            std::fprintf(stderr, "render bench: %s\n", error.c_str());
            std::exit(1);
        }
        world.addSystem<UiSystem>();
        GameObject& cam = world.createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        bloom = &cam.addComponent<Bloom>();
        cam.transform().setPosition({0, 12, -18});
        cam.transform().lookAt(Vec3{0, 0, 0});
        world.createObject("Sun").addComponent<Light>();
        const Primitive shapes[] = {Primitive::box, Primitive::sphere, Primitive::capsule,
                                    Primitive::cylinder};
        // Twenty columns by ten rows, x from -10 to 9 and z from -10 to 8: shape 47 is in column
        // 7, row 2, at x = -3, z = -6.
        for (int i = 0; i < 200; ++i) {
            GameObject& o = world.createObject("shape");
            o.transform().setPosition(
                {static_cast<float>(i % 20) - 10, 0.5f, static_cast<float>(i / 20) * 2 - 10});
            auto& r = o.addComponent<MeshRenderer>();
            // Twenty is a multiple of four, so each column holds a single kind of shape.
            r.mesh = shapes[i % 4];
            r.color = {0.3f + 0.03f * (i % 20), 0.5f, 0.7f, 1};
            // Twelve of the 200 shapes glow: 0, 17, 34 and so on up to 187.
            if (i % 17 == 0) r.emission = {1, 0.6f, 0.2f, 1};
        }
        GameObject& floor = world.createObject("floor");
        floor.addComponent<MeshRenderer>().mesh = Primitive::plane;
        floor.transform().setLocalScale({3, 1, 3});

        GameObject& canvas = world.createObject("HUD");
        canvas.addComponent<Canvas>();
        for (int i = 0; i < 12; ++i) {
            GameObject& w = world.createObject("label", &canvas);
            auto& rt = w.addComponent<RectTransform>();
            // Anchored to the top left corner, so negative y runs down; the last label starts at
            // -460 and still fits in 720.
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
            rt.anchoredPosition = {20, -20.0f - 40 * i};
            rt.sizeDelta = {300, 36};
            auto& t = w.addComponent<Text>();
            t.text = i % 2 ? "Золото: 12500" : "Score 4300";
            t.bestFit = true;
            t.minSize = 10;
            t.maxSize = 30;
            GameObject& bar = world.createObject("bar", &canvas);
            auto& brt = bar.addComponent<RectTransform>();
            brt.anchorMin = brt.anchorMax = brt.pivot = {1, 1};
            brt.anchoredPosition = {-20, -20.0f - 40 * i};
            brt.sizeDelta = {300, 20};
            auto& img = bar.addComponent<Image>();
            img.type = ImageType::filled;
            // Fills run from 0 to 0.9 and then start over, so bars 0 and 10 are empty.
            img.setFillAmount(0.1f * (i % 10));
            img.color = {0.8f, 0.1f, 0.1f, 1};
        }
        // The only step the world gets: the timed loop just renders, so its frames all draw this
        // same state.
        world.step(0.016f);
    }
};

// Built on the first call and shared by both runs, which keeps the set-up out of the timed loop.
Stage& stage() {
    static Stage s;
    return s;
}

void BM_Frame1280x720(benchmark::State& state) {
    Stage& s = stage();
    // Set in both cases, because the shared stage keeps the setting of the run before.
    s.bloom->setEnabled(state.range(0) != 0);
    for (auto _ : state) {
        s.renderer.render(s.world, {1280, 720});
        glFinish();
    }
    state.SetLabel(state.range(0) ? "bloom on" : "bloom off");
}
BENCHMARK(BM_Frame1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

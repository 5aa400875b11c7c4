#include "app/DiagnosticsOverlay.h"

#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace app {

namespace {
// Panel layout in canvas units (the canvas scales with the screen's height from 720).
constexpr float kMargin = 8;
constexpr float kBottomClearance = 72; // above a bottom line of hints
constexpr float kPadding = 10;
const engine::Vec2 kPanelSize{420, 122};
} // namespace

DiagnosticsOverlay::DiagnosticsOverlay(engine::World& world) : world_(world) {
    engine::GameObject& root = world.createObject("Diagnostics");
    world.keepAcrossLoads(root);
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = 1000;
    canvas.matchWidthOrHeight = 1;
    // A dark panel in the bottom left corner, above the line where hints run and away from the
    // top, where the game keeps its title, health, money, score and pause button, so both the
    // counters and the game stay readable over any scene.
    engine::GameObject& panel = world.createObject("Panel", &root);
    auto& prt = panel.addComponent<engine::RectTransform>();
    prt.anchorMin = {0, 0};
    prt.anchorMax = {0, 0};
    prt.pivot = {0, 0};
    prt.anchoredPosition = {kMargin, kBottomClearance};
    prt.sizeDelta = kPanelSize;
    auto& backdrop = panel.addComponent<engine::Image>();
    backdrop.color = {0.04f, 0.04f, 0.07f, 0.82f};
    backdrop.raycastTarget = false;
    engine::GameObject& label = world.createObject("Counters", &panel);
    auto& rt = label.addComponent<engine::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-2 * kPadding, -2 * kPadding}; // the panel less its padding
    auto& text = label.addComponent<engine::Text>();
    text.fontSize = 14;
    text.wrap = false;
    text.color = {1, 1, 0.6f, 1};
    text.raycastTarget = false;
    root_ = root;
    label_ = text;
    root.setActive(false);
}

void DiagnosticsOverlay::toggle() {
    if (root_) root_->setActive(!root_->activeSelf());
}

bool DiagnosticsOverlay::visible() const {
    return root_ && root_->activeSelf();
}

void DiagnosticsOverlay::frame(float seconds, const engine::RenderStats* stats) {
    times_[next_] = seconds;
    next_ = (next_ + 1) % times_.size();
    count_ = std::min(count_ + 1, times_.size());
    if (visible() && label_) label_->text = summary(stats);
}

std::string DiagnosticsOverlay::summary(const engine::RenderStats* stats) const {
    float total = std::accumulate(times_.begin(), times_.begin() + count_, 0.0f);
    float worst = count_ ? *std::max_element(times_.begin(), times_.begin() + count_) : 0;
    float mean = count_ ? total / count_ : 0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "%.0f fps  %.2f ms mean  %.2f ms worst\n"
                  "objects %zu  running %zu  routines %zu\n"
                  "time scale %.2f  game time %.1f s",
                  mean > 0 ? 1.0 / mean : 0.0, mean * 1000.0, worst * 1000.0, world_.objectCount(),
                  world_.behaviourCount(), world_.routines().running(), world_.time().timeScale,
                  world_.time().time);
    std::string s = line;
    if (stats) {
        std::snprintf(line, sizeof line,
                      "\nmeshes %d (%d out of view)  particles %d\nwidgets %d  glyphs %d  bloom %s",
                      stats->meshes, stats->culled, stats->particles, stats->uiItems, stats->glyphs,
                      stats->bloom ? "on" : "off");
        s += line;
    }
    return s;
}

} // namespace app

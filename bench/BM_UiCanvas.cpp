// Costs of the UI toolkit's per-frame work on a canvas of `range(0)` list rows
// (each row: image + button + text, inside a scroll view with a layout group).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/host/HeadlessHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Builds the list once, so each benchmark times only its own change. The host is created by its
// member initialiser, before the constructor body makes the canvas; canvas and firstImage are
// plain pointers that this struct does not delete.
struct ListScene {
    std::unique_ptr<HeadlessHost> host = std::make_unique<HeadlessHost>();
    Canvas* canvas = nullptr;
    // Stays null when there are no rows, so the benchmarks that change it need at least one.
    Image* firstImage = nullptr;
    int nodes = 0;

    explicit ListScene(int rows) {
        canvas = Canvas::Create();
        RectTransform* view = RectTransform::Create("View", canvas->transform());
        view->SetStretch({0, 0}, {1, 1}, {40, 200}, {-40, -200});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask>();
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        RectTransform* content = RectTransform::Create("Content", view->transform());
        // Anchored to the top edge of the view with the pivot at the top, so the content grows
        // downwards as rows are added.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        // The group sets the width of the rows but leaves their height alone. That is why rows
        // have a zero width delta, and why BM_UiCanvasLayoutChange can resize one through its own
        // size delta.
        layout->SetChildControlSize(true, false);
        layout->SetSpacing(8);
        content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetContent(content);
        for (int i = 0; i < rows; ++i) {
            RectTransform* row = RectTransform::Create("Row", content->transform());
            row->SetSizeDelta({0, 120});
            auto* img = row->gameObject()->AddComponent<Image>();
            if (!firstImage) firstImage = img;
            row->gameObject()->AddComponent<Button>();
            RectTransform* label = RectTransform::Create("Label", row->transform());
            label->SetStretch({0, 0}, {1, 1}, {20, 0}, {-20, 0});
            label->gameObject()->AddComponent<Text>()->SetText("Row label number " + std::to_string(i));
        }
        // Canvas, view and content, plus a row and a label for each entry: 20 rows give 43 nodes.
        nodes = 3 + rows * 2;
        host->Run(2);
    }
};

// Nothing changes between calls, so this is the baseline for the two benchmarks that change
// something first.
void BM_UiCanvasUnchanged(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.canvas->drawList().size());
    state.SetItemsProcessed(state.iterations() * scene.nodes);
}
BENCHMARK(BM_UiCanvasUnchanged)->Arg(20)->Arg(200);

void BM_UiCanvasColorChange(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    float a = 0.5f;
    for (auto _ : state) {
        // Steps the alpha up from 0.5 to just past 0.9 and starts over, so each call sets a value
        // different from the last.
        a = a > 0.9f ? 0.5f : a + 0.01f;
        scene.firstImage->SetAlpha(a);
        benchmark::DoNotOptimize(scene.canvas->drawList().size());
    }
    state.SetItemsProcessed(state.iterations() * scene.nodes);
}
BENCHMARK(BM_UiCanvasColorChange)->Arg(20)->Arg(200);

void BM_UiCanvasLayoutChange(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    float h = 120;
    for (auto _ : state) {
        // Cycles through the heights 120 to 131. A new height for the first row shifts every row
        // below it and the height of the content, so the change reaches the whole list.
        h = h > 130 ? 120 : h + 1;
        scene.firstImage->rectTransform()->SetSizeDelta({0, h});
        benchmark::DoNotOptimize(scene.canvas->drawList().size());
    }
    state.SetItemsProcessed(state.iterations() * scene.nodes);
}
BENCHMARK(BM_UiCanvasLayoutChange)->Arg(20)->Arg(200);

void BM_UiRaycast(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    EventSystem* es = scene.host->world().GetSystem<EventSystem>();
    float y = 300;
    for (auto _ : state) {
        // Sweeps the point down a fixed column, from 300 to 1707 in steps of 7, so that the rays
        // do not all hit the same spot.
        y = y > 1700 ? 300 : y + 7;
        benchmark::DoNotOptimize(es->RaycastUI({540, y}));
    }
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(200);

// A whole headless frame with a finger dragging the list.
void BM_UiFrameWhileScrolling(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    Input& input = scene.host->input();
    input.PointerDown(0, {540, 800});
    // Lets the host handle the press in a frame of its own before the first move arrives.
    scene.host->Step();
    float y = 800;
    float dir = 3;
    for (auto _ : state) {
        y += dir;
        // The finger turns one step past either limit, at 1403 or 497. The next step brings it
        // back in range, so the direction does not flip twice, and the drag never ends.
        if (y > 1400 || y < 500) dir = -dir;
        input.PointerMove(0, {540, y});
        scene.host->Step();
    }
}
BENCHMARK(BM_UiFrameWhileScrolling)->Arg(20)->Arg(200);

} // namespace

BENCHMARK_MAIN();

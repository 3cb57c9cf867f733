/*
 * Checks the content, opens a window, builds a single level and lets the host run until it ends. A
 * camera component sets its pose every frame: it flies along the road, or holds a view of the
 * whole road when a screenshot is asked for. Failures return early, with 2 for the content and 1
 * for the window or the level. A build without window support only prints a message and returns an
 * error code.
 */
#include "apps/monster-parade/PreviewWindow.h"

#include <cstdio>
#include <memory>

#include "apps/monster-parade/AppIdentity.h"
#include "apps/monster-parade/CommandLine.h"
#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/LevelPreview.h"
#include "game/flow/LoadingHandler.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

#ifdef MP_HAVE_WINDOW
#include "platform/host/sdl/DesktopHost.h"
#endif

namespace {

using Game::LevelPreview;

// Flies the camera along the road, over and over; or holds the overview pose.
// Up/W flies faster, Down/S flies back, Left/Right (A/D) look from either side.
class PreviewCamera : public engine::Component {
public:
    const Game::LevelManager* level = nullptr;
    bool overview = false;
    float speed = 12.0f; // metres per second

protected:
    void LateUpdate() override {
        if (!level) return;
        LevelPreview::Pose pose;
        if (overview) {
            // Worked out anew each frame from the camera's field of view and aspect, so the pose
            // follows a change of either.
            auto* camera = GetComponent<engine::Camera>();
            pose = LevelPreview::Overview(*level, camera->fieldOfView, camera->aspect());
        } else {
            float length = LevelPreview::RoadLength(*level);
            engine::Vector2 keys = engine::Input::keyAxes();
            float dt = engine::Time::deltaTime();
            // At the default speed of 12 this gives 36 metres per second forward with the key up,
            // 24 backward with it down and 12 with neither.
            float pace = keys.y > 0.0f ? 3.0f : (keys.y < 0.0f ? -2.0f : 1.0f);
            _distance += speed * pace * dt;
            // Flying past the end starts over at 0, and backing past the start jumps to the end.
            // The overshoot is dropped, not carried over.
            if (_distance > length) _distance = 0.0f;
            if (_distance < 0.0f) _distance = length;
            // Moves towards 6 units on the pressed side at 12 units per second at most, so the
            // full shift from the middle takes half a second. Releasing the key brings the camera
            // back at the same rate.
            _side = engine::Mathf::MoveTowards(_side, keys.x * 6.0f, 12.0f * dt);
            pose = LevelPreview::FlyAlong(*level, _distance);
            // The rotation turns the shift into the pose's own sideways direction, so it stays
            // right in bends too.
            pose.position += pose.rotation * engine::Vector3{_side, 0.0f, 0.0f};
        }
        transform()->SetPositionAndRotation(pose.position, pose.rotation);
    }

private:
    float _distance = 0.0f;
    float _side = 0.0f;
};

} // namespace

int RunPreviewWindow(int levelId, const std::string& screenshotPath, uint32_t seed,
                     const std::string& assetsDir) {
#ifdef MP_HAVE_WINDOW
    auto content = std::make_shared<Game::GameContent>();
    Game::ContentDiagnostics problems;
    const std::string& dir = assetsDir;
    if (!Game::ContentChecker::LoadAndCheck(dir, *content, problems)) {
        std::printf("The content in %s has %d problem(s):\n%s", dir.c_str(), problems.count(),
                    problems.Report().c_str());
        return 2;
    }
    engine::DesktopOptions options;
    options.seed = seed;
    options.title = std::string(AppIdentity::Title) + " - level " + std::to_string(levelId);
    // For a picture the frame time is fixed and losing the focus does not pause, so the result
    // depends neither on the machine's speed nor on which window is in front.
    if (!screenshotPath.empty()) {
        options.screenshotPath = screenshotPath;
        options.screenshotFrames = 3;
        options.fixedFrameTime = 1.0f / 60.0f;
        options.pauseOnFocusLoss = false;
        options.audio = false;
    }
    engine::DesktopHost host(options);
    if (!host.ok()) {
        std::fprintf(stderr, "monster-parade: cannot open a window: %s\n", host.error().c_str());
        return 1;
    }
    std::string error;
    LevelPreview::Built built = LevelPreview::Build(content, levelId, error);
    if (!built.level) {
        std::printf("preview: %s\n", error.c_str());
        return 1;
    }
    std::fputs(LevelPreview::Summary(built).c_str(), stdout);

    engine::GameObject* cameraObject = engine::GameObject::Create("Preview Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 2000.0f;
    auto* flyer = cameraObject->AddComponent<PreviewCamera>();
    flyer->level = built.level;
    flyer->overview = !screenshotPath.empty();
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->AddComponent<engine::Light>(engine::Light::Type::Directional);
    sun->transform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));

    // The road meshes are queued as loading jobs; the preview runs them at once.
    while (!Game::LoadingHandler::IsEmpty())
        Game::LoadingHandler::Execute();
    int code = host.Run(-1);
    // A missing picture has its own exit code, which takes precedence over the one the host
    // returned.
    if (!screenshotPath.empty() && !host.screenshotTaken()) return kExitNoScreenshot;
    return code;
#else
    (void)seed;
    (void)assetsDir;
    std::printf("preview: this build has no window%s\n",
                screenshotPath.empty() ? "" : ", so no screenshot was written");
    return screenshotPath.empty() ? 1 : kExitNoScreenshot;
#endif
}

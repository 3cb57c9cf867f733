/*
 * Checks a Camera's mappings between world, viewport and screen space, along with its rays,
 * projection matrix, frustum and the choice of Camera::main(). The fixture builds a World and one
 * posed camera on a 1000 by 500 target for each test, so expected pixel values follow from that
 * size. The mapping tests take a point through one conversion and compare the result with a second
 * conversion or with the camera's transform.
 */
#include <gtest/gtest.h>

#include "support/MathAsserts.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    mp_test::ExpectNear(a, b, eps);
}

class CameraTest : public ::testing::Test {
protected:
    World world;
    // Must stay below world, because members are initialised in declaration order and this one
    // calls into it.
    RenderWorld& rw = world.AddSystem<RenderWorld>();
    Camera* cam = nullptr;
    void SetUp() override {
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->SetTargetSize(1000, 500);
        cam->transform()->SetPosition({1, 2, 3});
        cam->transform()->SetEulerAngles({20, 30, 0});
    }
};

} // namespace

TEST_F(CameraTest, WorldAndScreenRoundTrip) {
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 s :
             {Vector3(500, 250, 10), Vector3(0, 0, 1), Vector3(900, 40, 55), Vector3(123, 456, 0.5f)}) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f);
            // The depth is the distance along the camera's forward.
            EXPECT_NEAR(Vector3::Dot(world - cam->transform()->position(), cam->transform()->forward()), s.z,
                        1e-3f);
        }
    }
    // The centre of the screen lies on the forward axis.
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.0f;
    ExpectNear(cam->WorldToScreenPoint(ahead), {500, 250, 7});
    ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7});
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform()->position() - cam->transform()->forward()).z, 0.0f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
    Ray centre = cam->ScreenPointToRay({500, 250});
    ExpectNear(centre.direction, cam->transform()->forward(), 1e-4f);
    ExpectNear(centre.origin,
               cam->transform()->position() + cam->transform()->forward() * cam->nearClipPlane);
    // A corner ray runs through the corner of the far plane.
    Ray corner = cam->ScreenPointToRay({1000, 500});
    // The near-plane origin and this corner lie on one line of sight, so the direction between
    // them must equal the ray's.
    Vector3 farCorner = cam->ViewportToWorldPoint({1, 1, cam->farClipPlane});
    Vector3 toCorner = (farCorner - corner.origin).normalized();
    ExpectNear(corner.direction, toCorner, 1e-4f);
}

TEST_F(CameraTest, ProjectionAgreesWithScreenMappingAndFrustum) {
    Vector3 p = cam->ScreenToWorldPoint({800, 100, 20});
    Vector3 ndc = cam->viewProjectionMatrix().MultiplyPoint(p);
    EXPECT_NEAR(ndc.x, 0.6f, 1e-3f); // 800 of 1000 px
    // 100 of 500 px gives 2 * 0.2 - 1 = -0.6, so screen y grows upwards from the bottom edge.
    EXPECT_NEAR(ndc.y, -0.6f, 1e-3f);
    EXPECT_TRUE(cam->frustum().Contains(p));
    EXPECT_FALSE(cam->frustum().Contains(cam->ScreenToWorldPoint({1100, 100, 20})));
    // Depth 0.1 must fall short of the near plane, so this relies on the default nearClipPlane
    // being larger than that.
    EXPECT_FALSE(cam->frustum().Contains(cam->ScreenToWorldPoint({500, 250, 0.1f})));
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheTarget) {
    // The right half of the target: 0.5 * 1000 = 500 px wide and 500 high, so the aspect is 1 and
    // the centre sits at x = 500 + 250 = 750.
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 3.0f;
    ExpectNear(cam->WorldToScreenPoint(ahead), {750, 250, 3});
}

TEST_F(CameraTest, MainIsTheTaggedOrEarliestEnabledCamera) {
    EXPECT_EQ(Camera::main(), cam);
    auto* tagged = GameObject::Create("Main")->AddComponent<Camera>();
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    // Disabling the tagged camera makes the choice fall back to the untagged one.
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

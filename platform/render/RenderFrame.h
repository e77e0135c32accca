#pragma once
// Everything one frame draws, gathered by the RenderSystem from the scene and
// handed to a backend. Pointers stay valid until drawFrame() returns.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <vector>

namespace engine {

class Batch2D;

enum class SkyKind {
    SolidColor,  // the clear colour only
    Gradient,    // top, horizon and bottom colours
    Sunny,       // gradient with a sun disc in the light's direction
    Night,       // dark gradient with stars
};

struct SkySettings {
    SkyKind kind = SkyKind::Gradient;
    Color top{0.25f, 0.5f, 0.9f, 1};
    Color horizon{0.75f, 0.85f, 0.95f, 1};
    Color bottom{0.35f, 0.35f, 0.38f, 1};
    float sunSize = 0.03f;  // radians, angular radius of the sun disc
};

enum class FogMode { Off, Linear, ExponentialSquared };

struct FogSettings {
    FogMode mode = FogMode::Off;
    Color color{0.7f, 0.8f, 0.9f, 1};
    float start = 30;       // metres (linear)
    float end = 300;        // metres (linear)
    float density = 0.01f;  // 1/metres (exponential squared)
};

struct LightingSettings {
    Vector3 lightDirection{0.3f, -1.0f, 0.4f};  // where the sunlight travels (world, need not be unit)
    Color lightColor = Color::white();
    float lightIntensity = 1;
    bool shadows = true;
    float shadowStrength = 0.7f;  // 0 no darkening .. 1 black shadows
    float shadowDistance = 60;    // metres around the camera covered by the shadow map
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    FogSettings fog;
    SkySettings sky;
};

struct CameraView {
    Matrix4x4 view;        // world to view (left-handed, +z forward)
    Matrix4x4 projection;  // view to clip
    Vector3 position;      // world, metres
    Vector3 forward{0, 0, 1};
    Color clearColor{0.2f, 0.3f, 0.4f, 1};
    bool clearWithSky = true;  // false: clear with clearColor only
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;  // object to world
};

enum class ParticleShape { SoftDot, Square };

struct Particle {
    Vector3 position;  // world, metres
    float size = 0.1f; // metres across
    Color color = Color::white();
    float rotation = 0;  // degrees about the view axis (confetti spin)
};

struct ParticleBatch {
    BlendMode blend = BlendMode::Additive;
    ParticleShape shape = ParticleShape::SoftDot;
    std::vector<Particle> particles;
};

/// A mesh rebuilt every frame (trails, ribbons): drawn unlit with vertex colours.
struct DynamicDraw {
    const MeshData* mesh = nullptr;
    const Material* material = nullptr;
};

enum class WaterLook {
    Detailed,  // animated waves, fresnel and a sun glint
    Simple,    // flat plane of one colour
};

struct WaterItem {
    const Mesh* mesh = nullptr;  // a grid in the x-z plane
    Matrix4x4 model;
    WaterLook look = WaterLook::Detailed;
    Color shallow{0.15f, 0.55f, 0.65f, 0.8f};
    Color deep{0.02f, 0.15f, 0.3f, 0.95f};
    float waveHeight = 0.15f;  // metres
    float waveLength = 6;      // metres
    float waveSpeed = 1;       // metres per second
};

struct RenderFrame {
    int width = 0;   // drawable pixels
    int height = 0;  // drawable pixels
    float time = 0;  // seconds, drives water and sky animation
    CameraView camera;
    LightingSettings lighting;
    std::vector<DrawItem> items;
    std::vector<ParticleBatch> particles;
    std::vector<DynamicDraw> dynamics;
    std::vector<WaterItem> water;
    const Batch2D* overlay = nullptr;  // 2D drawing on top (UI), pixel coordinates, y down
    bool hasCamera = true;             // false: only clear and the overlay
};

} // namespace engine

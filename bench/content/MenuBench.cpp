// The menu scene's costs: the splash's request for the menu to the menu's
// first frame (headless, and drawn in a window under Xvfb); the menu's frames
// in a 1280 x 720 window on llvmpipe (median and 95th percentile over 600, and
// the CPU a frame takes, most of it llvmpipe's raster threads);
// and the level row's start button to the first frame of the gameplay scene.
#include "bench/content/BenchGame.h"
#include "content/scenes/SceneList.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "game/state/GameConfig.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/EngineHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench_game::kFrame;
constexpr int kWindowFrames = 600;
using Clock = std::chrono::steady_clock;

double processCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// A player's folder with bike 0 owned, as after a first launch; removed at the end.
class Folder {
public:
    Folder() : path_(std::filesystem::temp_directory_path() / ("flipline-menu-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        engine::Prefs::open(path_);
        engine::Prefs::setInt(StoredKeys::BikeOwned(0), 1);
        engine::Prefs::setInt(StoredKeys::Coins, 500);
    }
    ~Folder() {
        engine::Prefs::close();
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

void startGame() {
    engine::Log::setEcho(false);
    GameManager::resetStatics();
    GameConfig::resetStatics();
    MainMenu::resetStatics();
    content::configureLayers();
    content::registerGameScenes();
}

// A bench's menu: a headless host or a 1280 x 720 window under Xvfb, the player's folder and the
// game's scenes. `host` is empty, with `error` set, when there is no window.
struct MenuRun {
    explicit MenuRun(bool windowed) {
        if (windowed) {
            window.emplace();
            host = window->host();
            error = window->skipReason();
        } else {
            headless = std::make_unique<engine::EngineHost>();
            host = headless.get();
        }
        if (!host) return;
        folder.emplace();
        startGame();
    }
    /// One frame, finished on the GPU when there is one.
    void frame() {
        host->engine().tick(kFrame);
        if (host->render()) host->render()->backend().finish();
    }

    bench_game::ServiceWorkers workers; // made first: joined after the host is gone
    std::optional<bench_game::WindowedFrames> window;
    std::unique_ptr<engine::EngineHost> headless;
    engine::EngineHost* host = nullptr;
    std::string error;
    std::optional<Folder> folder;
};

// The menu requested (as the splash does at the end of its bar) to its first frame drawn: the frame
// that asks, at whose end the scene is built, and the menu's first frame (start, update, drawing).
// The first load of a run also reads every level and bike file: reported apart as coldMs.
void BM_MenuRequestToFirstFrame(benchmark::State& state) {
    MenuRun run(state.range(0) == 1);
    if (!run.host) return state.SkipWithError(run.error.c_str());
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::SceneManager::loadScene(SceneIndex::Menu);
        run.frame();
        run.frame();
        times.push_back(msSince(t0));
        if (!MainMenu::Instance) state.SkipWithError("the menu did not start");
    }
    state.counters["coldMs"] = times.front();
    std::sort(times.begin() + 1, times.end());
    if (times.size() > 1) state.counters["warmMedianMs"] = times[1 + (times.size() - 1) / 2];
}
BENCHMARK(BM_MenuRequestToFirstFrame)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The garage in a 1280 x 720 window: whole frames finished on the GPU, median and 95th percentile.
void BM_MenuWindowed(benchmark::State& state) {
    MenuRun run(true);
    if (!run.host) return state.SkipWithError(run.error.c_str());
    engine::SceneManager::loadScene(SceneIndex::Menu);
    for (int i = 0; i < 30; ++i) run.frame();
    double cpuMs = 0;
    for (auto _ : state) {
        run.window->clear();
        const double cpu0 = processCpuMs();
        for (int i = 0; i < kWindowFrames; ++i) run.window->frame();
        cpuMs = processCpuMs() - cpu0;
    }
    // llvmpipe rasterises on every core it gets: the CPU a frame takes says what an idle machine would see.
    state.counters["cpuMsPerFrame"] = cpuMs / kWindowFrames;
    // The last frame's work for the rasteriser: draw commands (the shadow pass's among them) and overlay quads.
    if (run.host->render()) {
        const engine::RenderStats& s = run.host->render()->backend().stats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["items"] = s.itemsSubmitted - s.itemsCulled;
        state.counters["quads2D"] = s.quads2D;
    }
    run.window->report(state);
}
BENCHMARK(BM_MenuWindowed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Where the garage's frame goes: the same 1280 x 720 garage with one part left out, the parts in
// turn (so each is measured beside the whole on a machine whose load drifts): the floor, the back
// wall, the water, the sun's shadows, the bike on view, the UI. cpuMsPerFrame is the CPU a frame
// costs (llvmpipe's raster threads); savedCpuMs what leaving the part out saved against "none".
struct LeftOut {
    const char* name;
    std::vector<const char*> hidden; // object paths set inactive
    bool noShadows = false;
    std::vector<const char*> noCasting; // object paths whose material stops casting shadows
    bool unlit = false;                 // every surface drawn in its plain colour: what lighting costs
    bool noSky = false;                 // the camera clears to a colour instead of drawing the sky
};
const std::vector<LeftOut>& leftOuts() {
    static const std::vector<LeftOut> parts = {
        {"none", {}},
        {"floor", {"GarageBackdrop/Floor"}},
        {"back wall", {"GarageBackdrop/BackWall"}},
        {"water", {"GarageBackdrop/hdWater", "GarageBackdrop/nonHDWater"}},
        {"shadows", {}, true},
        {"bike", {"GarageBackdrop/Turntable/Bikes"}},
        {"ui", {"Canvas"}},
        {"floor and wall shadow casting", {}, false, {"GarageBackdrop/Floor", "GarageBackdrop/BackWall"}},
        {"turntable", {"GarageBackdrop/Turntable/Plate", "GarageBackdrop/Turntable/Rim"}},
        {"garage panel", {"Canvas/GaragePanel"}},
        {"top bar", {"Canvas/TopBar"}},
        {"lighting", {}, false, {}, true},
        {"sky", {}, false, {}, false, true},
    };
    return parts;
}

void BM_MenuWindowedLeavingOut(benchmark::State& state) {
    MenuRun run(true);
    if (!run.host) return state.SkipWithError(run.error.c_str());
    engine::SceneManager::loadScene(SceneIndex::Menu);
    for (int i = 0; i < 120; ++i) run.frame(); // the garage camera has come close
    constexpr int kFramesEach = 60, kRounds = 5;
    const auto& parts = leftOuts();
    std::vector<std::vector<double>> cpu(parts.size());
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (size_t p = 0; p < parts.size(); ++p) {
                std::vector<engine::GameObject*> hidden;
                for (const char* path : parts[p].hidden) {
                    if (engine::GameObject* o = engine::GameObject::find(path)) {
                        o->setActive(false);
                        hidden.push_back(o);
                    }
                }
                std::vector<engine::Material*> casting;
                for (const char* path : parts[p].noCasting) {
                    engine::GameObject* o = engine::GameObject::find(path);
                    auto* r = o ? o->getComponent<engine::MeshRenderer>() : nullptr;
                    if (r && r->sharedMaterial() && r->sharedMaterial()->castShadows) {
                        r->sharedMaterial()->castShadows = false;
                        casting.push_back(r->sharedMaterial().get());
                    }
                }
                std::vector<engine::Material*> lit;
                if (parts[p].unlit) {
                    engine::GameObject* garage = engine::GameObject::find("GarageBackdrop");
                    for (engine::MeshRenderer* r : garage->getComponentsInChildren<engine::MeshRenderer>()) {
                        engine::Material* m = r->sharedMaterial().get();
                        if (m && !m->unlit) {
                            m->unlit = true;
                            lit.push_back(m);
                        }
                    }
                }
                engine::Camera* camera = engine::Camera::main();
                const engine::CameraClear clear = camera ? camera->clearFlags : engine::CameraClear::Sky;
                if (camera && parts[p].noSky) camera->clearFlags = engine::CameraClear::SolidColor;
                engine::Light* sun = engine::Light::sun();
                const bool shadows = sun && sun->shadows;
                if (sun && parts[p].noShadows) sun->shadows = false;
                run.frame(); // settle
                const double cpu0 = processCpuMs();
                for (int i = 0; i < kFramesEach; ++i) run.frame();
                cpu[p].push_back((processCpuMs() - cpu0) / kFramesEach);
                if (sun) sun->shadows = shadows;
                if (camera) camera->clearFlags = clear;
                for (engine::Material* m : lit) m->unlit = false;
                for (engine::Material* m : casting) m->castShadows = true;
                for (engine::GameObject* o : hidden) o->setActive(true);
            }
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double all = median(cpu[0]);
    state.counters["cpuMsPerFrame"] = all;
    for (size_t p = 1; p < parts.size(); ++p) {
        state.counters[std::string("savedCpuMs ") + parts[p].name] = all - median(cpu[p]);
    }
}
BENCHMARK(BM_MenuWindowedLeavingOut)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The level row's start button (MainMenu::LoadLevel) to the first frame of the gameplay scene: the
// frames of the asynchronous load (its bar climbs 0.3 a frame) and the level's first frame.
// framesCounted says how many frames that took; at 60 frames a second each lasts at least 16.7 ms.
void BM_StartButtonToGameplayFirstFrame(benchmark::State& state) {
    MenuRun run(state.range(0) == 1);
    if (!run.host) return state.SkipWithError(run.error.c_str());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::loadScene(SceneIndex::Menu);
        run.frame();
        run.frame();
        MainMenu::Instance->buttonsargs("select");
        run.frame();
        state.ResumeTiming();
        MainMenu::Instance->LoadLevel();
        frames = 0;
        while (engine::SceneManager::activeSceneIndex() != SceneIndex::Gameplay && frames < 60) {
            run.frame();
            ++frames;
        }
        run.frame(); // the level's first frame
        ++frames;
        if (!GameManager::instance) state.SkipWithError("the level did not start");
    }
    state.counters["framesCounted"] = frames;
}
BENCHMARK(BM_StartButtonToGameplayFirstFrame)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Engine loop costs: one frame of a busy scene, and copying a large template.
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Typical light per-frame work: a spinning prop and a counter.
class Spinner : public Component {
public:
    float degreesPerSecond = 90;
    void update() override { transform().rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

class Counter : public Component {
public:
    int frames = 0;
    float seconds = 0;
    void update() override {
        ++frames;
        seconds += Time::deltaTime();
    }
    void fixedUpdate() override { seconds += 0; }
};

void BM_FrameWith1000Objects(benchmark::State& state) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = GameObject::create("Prop" + std::to_string(i));
        o->addComponent<Spinner>();
        o->addComponent<Counter>();
    }
    engine.tick(1.0f / 60.0f);
    for (auto _ : state) engine.tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

// A level-like template: a root with 199 descendants in a shallow tree, each with a component
// and handles between them that Instantiate has to remap.
class Link : public Component {
public:
    Ref<GameObject> next;
    Ref<Link> parentLink;
    float value = 1;
};

// The same, copied through a field table as every engine component and data-made prop is.
class TableLink : public Link {
public:
    const FieldTable& fields() const override {
        static const auto table = FieldTable::of<TableLink>(
            {field("next", &TableLink::next), field("parentLink", &TableLink::parentLink), field("value", &TableLink::value)},
            &Component::fields());
        return table;
    }
};

template <class L> std::unique_ptr<GameObject> makeTemplate() {
    auto root = GameObject::createDetached("Level");
    L* rootLink = root->addComponent<L>();
    GameObject* group = nullptr;
    for (int i = 1; i < 200; ++i) {
        if (i % 20 == 1) group = GameObject::create("Group" + std::to_string(i), &root->transform());
        GameObject* o = GameObject::create("Piece" + std::to_string(i), &group->transform());
        L* link = o->addComponent<L>();
        link->parentLink = rootLink;
        link->next = group;
        o->transform().setLocalPosition({float(i), 0, 0});
    }
    return root;
}

template <class L> void instantiateTemplate(benchmark::State& state) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
    auto templ = makeTemplate<L>();
    for (auto _ : state) {
        GameObject* copy = instantiate(*templ);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        destroy(copy);
        engine.tick(0);
        state.ResumeTiming();
    }
}
void BM_Instantiate200ObjectTemplate(benchmark::State& state) { instantiateTemplate<Link>(state); }
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200ObjectTemplateByFieldTable(benchmark::State& state) { instantiateTemplate<TableLink>(state); }
BENCHMARK(BM_Instantiate200ObjectTemplateByFieldTable)->Unit(benchmark::kMicrosecond);

} // namespace

// What the translated texts cost: every label of a screen is looked up each frame it is drawn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Translate.h"
#include "game/services/text/Translations.h"

namespace {

// The shipped German catalogue's own texts, plus as many that it lacks (numbers, names).
void BM_TranslateScreenTexts(benchmark::State& state) {
    auto prefs = engine::PrefsStore::inMemory();
    game::chooseLanguage(*prefs, "de");
    game::GameTranslator t([&prefs]() -> const engine::PrefsStore& { return *prefs; }, {QV_LOCALE_DIR});
    auto load = game::Catalogue::read(game::cataloguePath(QV_LOCALE_DIR, "de"));
    std::vector<std::string> texts;
    for (const auto& [from, to] : load.catalogue->texts()) texts.push_back(from);
    for (int i = 0; i < int(state.range(0)) - int(texts.size()); ++i) texts.push_back(std::to_string(i * 37));
    texts.resize(std::size_t(state.range(0)));
    engine::setTranslator(&t);
    for (auto _ : state)
        for (const std::string& s : texts) benchmark::DoNotOptimize(engine::tr(s).size());
    engine::setTranslator(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TranslateScreenTexts)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_CatalogueRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::Catalogue::read(game::cataloguePath(QV_LOCALE_DIR, "fr")));
}
BENCHMARK(BM_CatalogueRead)->Unit(benchmark::kMicrosecond);

}  // namespace

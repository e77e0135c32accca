/*
 * Ties nine type names that template files may write to the component classes built for them, in
 * one call that fills TemplateFile's registry.
 */
#include "game/props/PropTemplateTypes.h"

#include "game/props/CarBoxCheckDown.h"
#include "game/props/Destroyer.h"
#include "game/props/DisableGameObj.h"
#include "game/props/JumpingBallScrips.h"
#include "game/props/LoxoScrips.h"
#include "game/props/MoasavrRun.h"
#include "game/props/TNTScripts.h"
#include "game/props/collide.h"
#include "game/props/torque.h"
#include "platform/core/TemplateFile.h"

void PropTemplateTypes::registerAll() {
    // The string is what a template's "type" has to match. The compiler does not tie it to the
    // class, so renaming the class alone leaves prop files working, while changing the string
    // breaks them.
    engine::TemplateFile::registerType<collide>("collide");
    engine::TemplateFile::registerType<CarBoxCheckDown>("CarBoxCheckDown");
    engine::TemplateFile::registerType<torque>("torque");
    engine::TemplateFile::registerType<MoasavrRun>("MoasavrRun");
    engine::TemplateFile::registerType<JumpingBallScrips>("JumpingBallScrips");
    engine::TemplateFile::registerType<LoxoScrips>("LoxoScrips");
    engine::TemplateFile::registerType<TNTScripts>("TNTScripts");
    engine::TemplateFile::registerType<Destroyer>("Destroyer");
    engine::TemplateFile::registerType<DisableGameObj>("DisableGameObj");
}

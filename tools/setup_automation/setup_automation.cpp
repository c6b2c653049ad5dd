/*
 * Prepares a project folder on disk and reports each step as plain text. run() walks the list from
 * folders(), creates what is absent, then writes the map built by starter_database() as
 * data/card_database.json, but only when nothing exists at that path. The folders have to come
 * first because the card file goes into one of them. No state is kept between runs, so a second
 * run finds the earlier results, reports them and leaves them alone.
 */
#include "setup_automation/setup_automation.h"

#include "core/base/json_io.h"

#include <QDir>
#include <QFileInfo>

namespace setup_automation {

namespace {

// Builds one card record for both units and tokens. The keys are the field names that end up in
// the card file, so renaming one changes the file format. Tier is fixed at 1 here; a card of
// another tier would need a further parameter.
QVariantMap unit(const char* id, const char* name, const char* faction, int attack, int health,
                 const QStringList& keywords, const QString& text)
{
    return {{QStringLiteral("id"), QString::fromUtf8(id)},
            {QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("faction"), QString::fromUtf8(faction)},
            {QStringLiteral("tier"), 1},
            {QStringLiteral("attack"), attack},
            {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords},
            {QStringLiteral("ability_text"), text}};
}

// Spell records carry a cost in place of tier, attack, health and keywords, so code that walks
// units and spells together can't expect the same keys in both.
QVariantMap spell(const char* id, const char* name, int cost, const char* text)
{
    return {{QStringLiteral("id"), QString::fromUtf8(id)},
            {QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("cost"), cost},
            {QStringLiteral("ability_text"), QString::fromUtf8(text)}};
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Paths are relative to the project folder. Parents come first so that the report is
// right: with assets/art ahead of assets, making the child would also make the parent, which would
// then be reported as already there.
const QStringList& folders()
{
    static const QStringList list = {QStringLiteral("assets"),       QStringLiteral("assets/art"),
                                     QStringLiteral("assets/audio"), QStringLiteral("assets/fonts"),
                                     QStringLiteral("data"),         QStringLiteral("scenes"),
                                     QStringLiteral("scripts"),      QStringLiteral("docs")};
    return list;
}

// Builds a fresh map on each call with three lists under the keys units, spells and tokens. run()
// reads the units key again for its count, so the name must match in both places.
QVariantMap starter_database()
{
    const QVariantList units = {
        unit("feral_001", "Treeline Hound", "The Pack", 2, 1, {"Last Stand"}, "Last Stand: Summon a 1/1 Rabid Pup."),
        unit("feral_002", "Wounded Wildling", "The Pack", 1, 2, {},
             "Whenever this unit takes damage, give a random friendly Pack +1 Attack permanently."),
        unit("feral_003", "Coalfur Prowler", "The Pack", 1, 1, {"Plating"},
             "Plating. Whenever this unit loses its Plating, gain +1/+1 permanently."),
        unit("rig_001", "Scrap Bruiser", "Rigs", 1, 1, {"Plating"},
             "Plating (the first damage it takes is ignored). Whenever this loses its Plating, adjacent Rigs gain "
             "+1 Attack permanently."),
        unit("rig_002", "Quick Foot", "Rigs", 2, 1, {"Overdrive"},
             "Overdrive (Survives damage): Gain +1 Attack permanently."),
        unit("rig_003", "Welder", "Rigs", 1, 3, {"Guard"}, "Guard (enemies must attack this unit first)."),
        unit("bloom_001", "Root Hand", "The Grove", 1, 2, {"Compost"},
             "Compost (When you sell a unit): Gain +1 Health permanently."),
        unit("bloom_002", "Thornclad", "The Grove", 2, 1, {"Guard"}, "Guard."),
        unit("bloom_003", "Saplinghand", "The Grove", 1, 1, {},
             "Deployment: Gain +1/+1 for every other Grove you control."),
        unit("volt_001", "Almost Right", "The Drift", 3, 1, {"Surge"},
             "Surge (Start of Combat): Deal 1 damage to the enemy directly opposite this unit."),
        unit("glacier_001", "Northbound Scout", "The Thaw", 1, 3, {"Surge", "Frostbite"},
             "Surge (Start of Combat): Apply Frostbite to a random enemy."),
        unit("swarm_001", "Sister Friend", "The Hive", 1, 1, {"Last Stand"}, "Hatch: Summon a 1/1 Initiate."),
        unit("syndicate_001", "Tally Thug", "Syndicate", 1, 2, {},
             "Deployment (when played from your hand): Your next refresh of the Salvage Yard costs 0 Scrap."),
        unit("amp_001", "Censer Bearer", "The Parish", 0, 4, {"Aura"},
             "Aura: Adjacent units take 1 less damage from all sources."),
        unit("alch_001", "Sludge Mixer", "The Apothecaries", 1, 3, {"Brew"},
             "End of Turn: Add a Vial of Gunk to your hand. (+1/+1)."),
        unit("neutral_001", "Scrapper", "Neutral", 2, 2, {}, "No special abilities. Just a solid early-game fighter."),
    };
    // The ids need not be consecutive: the second spell is spell_005.
    const QVariantList spells = {
        spell("spell_001", "Black Market Deal", 0,
              "Take 3 damage to your player Health, but immediately gain 2 Scrap."),
        spell("spell_005", "Jumper Cables", 2, "Give a friendly unit +2 Attack and Plating for the next combat only."),
    };
    // Tokens are the units that card texts above summon: Rabid Pup for Treeline Hound and Initiate
    // for Sister Friend. Changing a name or the 1/1 stats here means changing those texts as well.
    const QVariantList tokens = {
        unit("token_001", "Rabid Pup", "The Pack", 1, 1, {}, "A loyal, mutated pup."),
        unit("token_003", "Initiate", "The Hive", 1, 1, {}, "A basic Hive initiate."),
    };
    return {{QStringLiteral("units"), units}, {QStringLiteral("spells"), spells}, {QStringLiteral("tokens"), tokens}};
}

int run(const QString& project_dir, QTextStream& out, QTextStream& err)
{
    // A relative project_dir, such as the default ".", is resolved against the current working
    // directory.
    const QDir root(project_dir);
    out << "=== Starting Ostrevane Project Automation ===\n";
    for (const QString& folder : folders()) {
        const QString path = QDir::cleanPath(root.absoluteFilePath(folder));
        if (QFileInfo(path).isDir()) {
            out << "Folder exists: " << path << "\n";
        } else {
            // A folder that cannot be made shows up as the file error below.
            root.mkpath(folder);
            out << "Created folder: " << path << "\n";
        }
    }

    // cleanPath drops redundant "." and ".." parts, so the path is tidy.
    const QString db_path = QDir::cleanPath(root.absoluteFilePath(QStringLiteral("data/card_database.json")));
    // Anything at this path counts as existing, even an empty or damaged file; the content is not
    // looked at. This branch returns 0 at once, so the next steps are printed only by runs that
    // tried to generate the database.
    if (QFileInfo::exists(db_path)) {
        out << "card_database.json already exists. Skipping database generation.\n";
        out << "=== Automation Complete! ===\n";
        out.flush();
        return 0;
    }

    out << "card_database.json not found. Generating starter database...\n";
    const QVariantMap db = starter_database();
    // Written whole through a temporary file, so a failed write never leaves
    // half a card file for the game to load.
    int status = 0;
    if (json_io::write_file_atomic(db_path, json_io::write_tabbed(db))) {
        // The count is read back from the map that was written, 16 at present, so it follows edits
        // to the unit list. Spells and tokens are not included in it.
        out << "Generated starter card_database.json with " << db.value(QStringLiteral("units")).toList().size()
            << " units.\n";
        out << "NOTE: The full 184-card database ships with the game.\n";
    } else {
        // Both streams buffer their text. Flushing the ordinary lines first keeps the error after
        // them when both go to the same terminal.
        out.flush();
        err << "ERROR: Failed to create database file.\n";
        err.flush();
        // A failed write doesn't end the run: the next steps are still printed, and the status
        // carries the failure to the caller.
        status = 1;
    }

    out << "\n=== NEXT STEPS ===\n";
    out << "1. Open the list of global services that the program creates at start.\n";
    out << "2. Register these source files there as services reached by name:\n";
    out << "     scripts/database      as Database\n";
    out << "     scripts/signal_bus    as SignalBus\n";
    out << "     scripts/save_manager  as SaveManager\n";
    out << "     scripts/audio_manager as AudioManager\n";
    out << "3. Build the screens as docs/04_engine_architecture.md describes.\n";
    out << "=== Automation Complete! ===\n";
    // The caller owns the stream and may keep it open, so the text is pushed out here and not left
    // to its destructor.
    out.flush();
    return status;
}

} // namespace setup_automation

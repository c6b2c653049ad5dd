#!/usr/bin/env python3
"""Builds Ostrevane's built-in card catalogue and AI character file.

    python3 tools/catalogue/build_catalogue.py

reads the tables in card_tables.py and ai_tables.py, checks them, and writes
data/card_database.json and data/ai_characters.json: one tab per level of
indentation, the keys of every object in alphabetical order, a final newline.
Nothing is written when a check fails; the problems are listed instead.

Balance checks. A unit's power is its attack plus its health, plus the cost
of the keywords that work on their own (KEYWORD_COST), plus the designer's
value of its ability (the `value` column). Each tier's units must have a
power inside that tier's band (POWER_BANDS), so every tier sits clearly above
the one below it. A unit without an ability (value 0) must not be outdone by
another unit of its faction and tier that has at least its attack, its health
and its keywords: such a plain unit would never be worth buying.
"""

import json
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import ai_tables  # noqa: E402
import card_tables  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CARD_FILE = ROOT / "data" / "card_database.json"
AI_FILE = ROOT / "data" / "ai_characters.json"

KNOWN_KEYWORDS = ["Guard", "Plating", "Surge", "Last Stand", "Hatch", "Aura", "Overdrive",
                  "Frostbite", "Poison", "Camouflage", "Cleave", "Compost", "Brew", "Wager"]

# Keywords that act by themselves, without any ability of the card, and what
# they are worth in stat points. The others only name an ability, whose
# worth is the row's `value`.
KEYWORD_COST = {"Guard": 1, "Plating": 1, "Camouflage": 1, "Poison": 3}

POWER_BANDS = {1: (4, 5), 2: (6, 8), 3: (9, 11), 4: (12, 15), 5: (16, 19), 6: (20, 24)}

# How many units each faction has, from 001 upward.
UNITS_PER_FACTION = {"neutral": 21}
DEFAULT_UNITS_PER_FACTION = 16
MIN_TIER_ONE = 3

UNIT_KEYS = ["id", "name", "faction", "tier", "attack", "health", "keywords", "ability_text",
             "flavor_text"]
SPELL_KEYS = ["id", "name", "faction", "tier", "cost", "ability_text", "flavor_text"]
ARTIFACT_KEYS = ["id", "name", "cost", "ability_text", "flavor_text"]

UNIT_ID = re.compile(r"^(feral|rig|bloom|syndicate|amp|glacier|swarm|volt|alch|neutral)_\d{3}$")
ID_PATTERNS = {
    "units": UNIT_ID,
    "spells": re.compile(r"^spell_\d{3}$"),
    "tokens": re.compile(r"^token_\d{3}$"),
    "artifacts": re.compile(r"^art_\d{3}$"),
}
EXPECTED_SPELLS = ["spell_%03d" % n for n in range(1, 14)]
EXPECTED_TOKENS = ["token_%03d" % n for n in range(1, 6)]


def power(row):
    return (row["attack"] + row["health"] + row["value"]
            + sum(KEYWORD_COST.get(k, 0) for k in set(row["keywords"])))


def outdoes(a, b):
    """True when unit a has everything plain unit b has, and more."""
    if a["attack"] < b["attack"] or a["health"] < b["health"]:
        return False
    if not set(b["keywords"]) <= set(a["keywords"]):
        return False
    return (a["value"] != 0 or a["attack"] > b["attack"] or a["health"] > b["health"]
            or set(a["keywords"]) > set(b["keywords"]))


def check_cards(problems):
    units = card_tables.UNITS
    expected = []
    for prefix in card_tables.FACTION_BY_PREFIX:
        count = UNITS_PER_FACTION.get(prefix, DEFAULT_UNITS_PER_FACTION)
        expected += ["%s_%03d" % (prefix, n) for n in range(1, count + 1)]
    got = [u["id"] for u in units]
    if sorted(got) != sorted(expected) or len(got) != len(set(got)):
        missing = sorted(set(expected) - set(got))
        extra = sorted(set(got) - set(expected))
        dupes = sorted({i for i in got if got.count(i) > 1})
        problems.append("unit ids: missing %s, unexpected %s, repeated %s" % (missing, extra, dupes))

    lists = {"units": units, "spells": card_tables.SPELLS, "tokens": card_tables.TOKENS,
             "artifacts": card_tables.ARTIFACTS}
    seen_ids = {}
    seen_names = {}
    for kind, records in lists.items():
        for r in records:
            if not ID_PATTERNS[kind].match(r["id"]):
                problems.append("%s: id does not fit the pattern of %s" % (r["id"], kind))
            if r["id"] in seen_ids:
                problems.append("%s: used in both %s and %s" % (r["id"], seen_ids[r["id"]], kind))
            seen_ids[r["id"]] = kind
            if r["name"] in seen_names:
                problems.append("%s: name %r already used by %s"
                                % (r["id"], r["name"], seen_names[r["name"]]))
            seen_names[r["name"]] = r["id"]
            if not r["ability_text"].strip():
                problems.append("%s: empty ability text" % r["id"])

    if [s["id"] for s in card_tables.SPELLS] != EXPECTED_SPELLS:
        problems.append("spells must be %s in order" % EXPECTED_SPELLS)
    if [t["id"] for t in card_tables.TOKENS] != EXPECTED_TOKENS:
        problems.append("tokens must be %s in order" % EXPECTED_TOKENS)

    factions = set(card_tables.FACTION_BY_PREFIX.values())
    for r in card_tables.SPELLS + card_tables.TOKENS:
        if r["faction"] not in factions:
            problems.append("%s: unknown faction %r" % (r["id"], r["faction"]))
        if not 1 <= r["tier"] <= 6:
            problems.append("%s: tier %s outside 1 to 6" % (r["id"], r["tier"]))
    for r in units + card_tables.TOKENS:
        for k in r["keywords"]:
            if k not in KNOWN_KEYWORDS:
                problems.append("%s: unknown keyword %r" % (r["id"], k))
        if len(set(r["keywords"])) != len(r["keywords"]):
            problems.append("%s: a keyword is listed twice" % r["id"])
        if r["attack"] < 0 or r["health"] < 1:
            problems.append("%s: needs attack >= 0 and health >= 1" % r["id"])

    by_faction = {}
    for u in units:
        prefix = u["id"].split("_")[0]
        if not 1 <= u["tier"] <= 6:
            problems.append("%s: tier %s outside 1 to 6" % (u["id"], u["tier"]))
            continue
        by_faction.setdefault(prefix, []).append(u)
        low, high = POWER_BANDS[u["tier"]]
        if not low <= power(u) <= high:
            problems.append("%s: power %d outside the tier %d band %d-%d"
                            % (u["id"], power(u), u["tier"], low, high))
    for prefix, members in by_faction.items():
        tiers = [u["tier"] for u in members]
        if sorted(set(tiers)) != [1, 2, 3, 4, 5, 6]:
            problems.append("%s: no units at tiers %s"
                            % (prefix, sorted(set(range(1, 7)) - set(tiers))))
        if tiers.count(1) < MIN_TIER_ONE:
            problems.append("%s: only %d tier 1 units" % (prefix, tiers.count(1)))
        for b in members:
            if b["value"] != 0:
                continue
            for a in members:
                if a is not b and a["tier"] == b["tier"] and outdoes(a, b):
                    problems.append("%s outdoes the plain %s at tier %d"
                                    % (a["id"], b["id"], b["tier"]))
    return seen_ids


def check_characters(problems, seen_ids):
    chars = ai_tables.CHARACTERS
    names = [c["name"] for c in chars]
    if names[:len(ai_tables.FALLBACK_NAMES)] != ai_tables.FALLBACK_NAMES:
        problems.append("the first characters must be %s" % ai_tables.FALLBACK_NAMES)
    if len(names) != len(set(names)):
        problems.append("character names repeat")
    factions = set(card_tables.FACTION_BY_PREFIX.values()) - {"Neutral"}
    for c in chars:
        for card in c["dream_cards"]:
            if seen_ids.get(card) != "units":
                problems.append("%s: dream card %s is not a unit" % (c["name"], card))
        for sp in c["dream_spells"]:
            if seen_ids.get(sp) != "spells":
                problems.append("%s: dream spell %s is not a spell" % (c["name"], sp))
        for f in c["preferred_factions"]:
            if f not in factions:
                problems.append("%s: unknown faction %r" % (c["name"], f))
        if c["archetype"] not in ai_tables.ARCHETYPES + [""]:
            problems.append("%s: unknown archetype %r" % (c["name"], c["archetype"]))
        if c["phase_profile"] not in ai_tables.PHASE_PROFILES:
            problems.append("%s: unknown phase profile %r" % (c["name"], c["phase_profile"]))
    for a in ai_tables.ARCHETYPES:
        if a not in {c["archetype"] for c in chars}:
            problems.append("no character plays the archetype %r" % a)
    for p in ai_tables.PHASE_PROFILES:
        if p not in {c["phase_profile"] for c in chars}:
            problems.append("no character has the phase profile %r" % p)


def record(row, keys):
    out = {k: row[k] for k in keys if k in row}
    if not out.get("flavor_text"):
        out.pop("flavor_text", None)
    return out


def whole_numbers_plain(value):
    """1.0 becomes 1: the game's JSON reader keeps no difference between the
    two, so a file that writes 1.0 would not read back to the same text."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, list):
        return [whole_numbers_plain(v) for v in value]
    if isinstance(value, dict):
        return {k: whole_numbers_plain(v) for k, v in value.items()}
    return value


def dump(value):
    return json.dumps(whole_numbers_plain(value), indent="\t", sort_keys=True,
                      ensure_ascii=False) + "\n"


def main():
    problems = []
    seen_ids = check_cards(problems)
    check_characters(problems, seen_ids)
    if problems:
        for p in problems:
            print("problem: " + p, file=sys.stderr)
        return 1

    database = {
        "units": [record(u, UNIT_KEYS) for u in card_tables.UNITS],
        "spells": [record(s, SPELL_KEYS) for s in card_tables.SPELLS],
        "tokens": [record(t, UNIT_KEYS) for t in card_tables.TOKENS],
        "artifacts": [record(a, ARTIFACT_KEYS) for a in card_tables.ARTIFACTS],
    }
    for u in database["units"]:
        u["faction"] = card_tables.FACTION_BY_PREFIX[u["id"].split("_")[0]]
    CARD_FILE.parent.mkdir(parents=True, exist_ok=True)
    CARD_FILE.write_text(dump(database), encoding="utf-8")
    AI_FILE.write_text(dump(ai_tables.CHARACTERS), encoding="utf-8")
    print("Wrote %s: %d units, %d spells, %d tokens, %d artifacts"
          % (CARD_FILE.relative_to(ROOT), len(database["units"]), len(database["spells"]),
             len(database["tokens"]), len(database["artifacts"])))
    print("Wrote %s: %d characters" % (AI_FILE.relative_to(ROOT), len(ai_tables.CHARACTERS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

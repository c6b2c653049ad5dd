"""The AI characters of Ostrevane, written to data/ai_characters.json.

The first seven are the characters the game falls back to by name when the
file cannot be read, in that order; keep them first. Every character names
the card ids it dreams of; build_catalogue.py checks that they exist.

Personality keys (all weights from 0 to 1 unless noted):
  aggression        attack weighed against health when judging units
  upgrade_priority  how much Scrap it accepts to pay for a workshop upgrade
  roll_willingness  how low its Scrap may go before it stops refreshing
  synergy_weight    scales every faction bonus and penalty (about 0.5 to 1.5)
  archetype         the plan it builds toward (see ARCHETYPES)
  phase_profile     "greedy" upgrades early, "tempo" holds the board first,
                    "balanced" plays the middle road
  adaptability      how strongly it changes course after losses
"""

ARCHETYPES = ["brew_engine", "death_trigger", "swarm_flood", "glacier_control",
              "volt_aggro", "rig_armor", "aura_position", "economy"]
PHASE_PROFILES = ["greedy", "tempo", "balanced"]
FALLBACK_NAMES = ["Rusty", "Magnolia", "Fernwood", "Tinkerbelle", "Quennel",
                  "Professor Vex", "Shiverfang"]


def character(name, title, factions, archetype, profile, aggression, upgrade, roll,
              synergy, adaptability, dream_cards, dream_spells):
    return {
        "name": name,
        "title": title,
        "preferred_factions": list(factions),
        "archetype": archetype,
        "phase_profile": profile,
        "aggression": aggression,
        "upgrade_priority": upgrade,
        "roll_willingness": roll,
        "synergy_weight": synergy,
        "adaptability": adaptability,
        "dream_cards": list(dream_cards),
        "dream_spells": list(dream_spells),
    }


CHARACTERS = [
    character("Rusty", "Foreman of the Plate Yard", ["Rigs"], "rig_armor", "balanced",
              0.5, 0.5, 0.5, 1.2, 0.4, ["rig_016", "rig_013"], ["spell_007"]),
    character("Magnolia", "Deaconess of the Overgrowth", ["The Parish", "The Grove"],
              "aura_position", "balanced",
              0.35, 0.6, 0.4, 1.1, 0.5, ["amp_015", "amp_009"], ["spell_008"]),
    character("Fernwood", "The Rot Gardener", ["The Grove", "The Pack"], "death_trigger",
              "tempo", 0.6, 0.35, 0.55, 1.0, 0.5, ["bloom_013", "feral_012"], ["spell_011"]),
    character("Tinkerbelle", "Vial Virtuoso", ["The Apothecaries"], "brew_engine", "greedy",
              0.4, 0.8, 0.35, 1.4, 0.3, ["alch_016", "alch_006", "alch_013"], []),
    character("Quennel", "Keeper of the Brood", ["The Hive"], "swarm_flood", "balanced",
              0.55, 0.45, 0.6, 1.3, 0.45, ["swarm_016", "swarm_013"], ["spell_006"]),
    character("Professor Vex", "Tenured Voltologist", ["The Drift"], "volt_aggro", "tempo",
              0.9, 0.3, 0.7, 0.9, 0.6, ["volt_016", "volt_014"], ["spell_005"]),
    character("Shiverfang", "The Cold Hound", ["The Thaw", "The Pack"], "glacier_control",
              "balanced", 0.45, 0.5, 0.45, 1.0, 0.4, ["glacier_015", "glacier_014"],
              ["spell_010"]),
    character("Madame Ledger", "Owner of the Scrap Pit", ["Syndicate"], "economy", "greedy",
              0.3, 0.9, 0.25, 1.2, 0.35, ["syndicate_016", "syndicate_015"],
              ["spell_002", "spell_009"]),
    character("Grizzle", "Packmaster of the Southern Heap", ["The Pack"], "death_trigger",
              "tempo", 0.75, 0.25, 0.65, 1.1, 0.55, ["feral_016", "feral_012"], []),
    character("Deacon Fuzz", "Minister of Feedback", ["The Parish"], "aura_position",
              "greedy", 0.4, 0.7, 0.3, 1.5, 0.25, ["amp_016", "amp_013"], ["spell_008"]),
    character("Brine", "Salt-Flat Racer", ["The Drift", "Rigs"], "volt_aggro", "greedy",
              0.8, 0.65, 0.5, 0.8, 0.7, ["volt_013"], ["spell_013"]),
    character("Auntie Cinder", "Kettle Witch of the Lower Yard",
              ["The Apothecaries", "The Grove"], "brew_engine", "tempo",
              0.5, 0.4, 0.6, 1.0, 0.5, ["alch_015", "alch_008"], ["spell_011"]),
    character("Rime", "The Freezer Warden", ["The Thaw", "The Grove"], "glacier_control",
              "tempo", 0.25, 0.45, 0.75, 1.2, 0.65, ["glacier_011", "glacier_010"], []),
    character("Jinx", "The Wildcard", [], "", "balanced",
              0.6, 0.5, 0.9, 0.6, 0.8, [], ["spell_012"]),
]

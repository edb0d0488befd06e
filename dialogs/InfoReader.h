#pragma once
// Who reads the dialogs that both programs show: the game's player, from whom the A/I's fog of war hides
// values and marks, or the scenario editor's author, who sees every value as it stands.
enum class InfoReader { Player, Author };

// Anchors the game library, whose sources come from the game folders.

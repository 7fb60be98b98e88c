// The game library's anchor; the game's folders add their sources beside it.

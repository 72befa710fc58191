# Read by ctest after the discovered tests. The live games' tests run two whole games and a
# service at once, on the wall clock: they hold several cores, so a loaded machine cannot slow one
# game into losing by inactivity or missing its turn.
set_tests_properties(LiveGame.TwoGamesMatchedOnTheServicePlayTheirMatchToTheEndAndTheServicePaysIt
                     PROPERTIES PROCESSORS 6)
set_tests_properties(LiveGame.AGameGoneForAMinuteLosesByInactivityAndItsOpponentIsShownTheWin
                     PROPERTIES PROCESSORS 4)

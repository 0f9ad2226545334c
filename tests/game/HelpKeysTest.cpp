/*
 * Pins how help lines are filled in: control names in braces give way to the keys bound to them,
 * and the dotted leader is stretched or cut so that the description keeps its column. Single lines
 * are checked first, each against its own column, then a whole text whose shared column is
 * measured once and passed to every fill.
 */
#include <gtest/gtest.h>

#include "engine/KeyBindings.h"
#include "game/HelpKeys.h"
#include "platform/Keys.h"

TEST(HelpKeys, PlaceholdersTakeTheKeysInForceAndKeepTheDescriptionsColumn) {
  // Key 0 empties a slot, so jump is left with K alone and reload with R alone, and neither line
  // needs a joining word.
  TKeyBindings remapped;
  ASSERT_TRUE(remapped.Assign(ctJump, 0, vkK));
  ASSERT_TRUE(remapped.Assign(ctJump, 2, 0));
  ASSERT_TRUE(remapped.Assign(ctJump, 1, 0));
  ASSERT_TRUE(remapped.Assign(ctReload, 1, 0));
  const TKeyBindings defaults;
  const struct {
    const char* Name;
    // A reference, so both sets of bindings have to outlive the table.
    const TKeyBindings& Bindings;
    TLanguage Language;
    const char* Line;
    const char* Shown;
  } cases[] = {
      {"three keys", defaults, lnEnglish, "  {Jump} ........ jump", "  W, SPACE or UP .. jump"},
      {"a remapped key", remapped, lnEnglish, "  {Jump} ........ jump", "  K ............. jump"},
      {"Russian joins with its own word", defaults, lnRussian, "  {Reload} ...... x",
       "  R \xE8\xEB\xE8 MOUSE RIGHT .. x"},
      {"one key left", remapped, lnEnglish, "  {Reload} ...... reload", "  R ............. reload"},
      {"words after the keys before the leader", defaults, lnEnglish, "  {Menu} on pause ...... back",
       "  Q on pause ........... back"},
      {"two controls on a line, no leader", defaults, lnEnglish, "  {Left}; {Right}", "  A or LEFT; D or RIGHT"},
      {"a prefix", defaults, lnEnglish, "  ALT+{FullScreen} ....... full", "  ALT+RETURN ............. full"},
      {"a name that is no control stays", defaults, lnEnglish, "  {Foo} .. x", "  {Foo} .. x"},
      {"a mod text without placeholders", defaults, lnEnglish, "  A, D ...... walk {", "  A, D ...... walk {"},
      {"an unclosed brace", defaults, lnEnglish, "  {Jump ..... x", "  {Jump ..... x"},
  };
  // With no column given, a line's own counts: "{Jump}" puts its description at 18, and K takes 13
  // dots to reach it. Three keys are too long for that, so two dots stay and the description moves
  // to 20.
  for (const auto& c : cases) EXPECT_EQ(FillHelpKeys(c.Line, c.Bindings, c.Language), c.Shown) << c.Name;

  // Across a text the descriptions line up with its lines without braces, however long the
  // placeholder; one dot in the text is enough to mark the leader.
  const std::vector<std::string> text{"CONTROLS", "  {Jump} . a", "  MOUSE ........... aim", "  {Menu} on pause . back",
                                      "  ALT+{FullScreen} . full"};
  const size_t column = HelpColumn(text);
  // Measured on the MOUSE line: 2 spaces, 5 letters, a space, 11 dots and a space.
  EXPECT_EQ(column, 20u);
  EXPECT_EQ(FillHelpKeys(text[1], defaults, lnEnglish, column), "  W, SPACE or UP .. a");
  EXPECT_EQ(FillHelpKeys(text[3], defaults, lnEnglish, column), "  Q on pause ...... back");
  EXPECT_EQ(FillHelpKeys(text[4], defaults, lnEnglish, column), "  ALT+RETURN ...... full");
  // The only line with a leader has braces, so there is no column to take and the answer is 0.
  EXPECT_EQ(HelpColumn({"  {Jump} .. x", "no leader"}), 0u);
}

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/math/TextOrder.h"

using namespace hantu;

namespace {

struct OrderCase {
  const char* before;
  const char* after;
};

TEST(TextOrder, orders_each_pair_of_the_table) {
  const std::vector<OrderCase> cases = {
      {"apple", "Banana"},     // case is ignored first
      {"Apple", "banana"},
      {"a", "A"},              // lower case first, only on a tie
      {"ab", "Ab"},
      {"aB", "Ab"},            // the first case difference decides
      {"Ab", "AB"},
      {"A", "ab"},             // ... and a tie only when the letters are equal
      {"", "a"},               // the empty string first
      {"", " "},
      {"Item", "Item2"},       // a proper prefix first
      {"item", "Item2"},
      {"Item10", "Item2"},     // digits are characters
      {"Item 2", "Item10"},    // space sorts before digits
      {"9", "a"},              // digits before letters
      {"Z9", "za"},
      {"_x", "a"},             // punctuation below 'a' comes before the letters
      {"z", "{"},              // and above 'z' after them
      {"zebra", "\xc3\xa9t\xc3\xa9"},  // UTF-8 after ASCII letters ("été")
      {"\xc3\xa9t\xc3\xa9", "\xe6\x97\xa5"},  // code point order among non-ASCII (é < 日)
      {"SkinKunti", "skinPocong"},
      {"skinPocong", "SkinPocong"},
      {"SkinPocong0", "SkinPocong1"},
  };
  for (const OrderCase& c : cases) {
    EXPECT_TRUE(textLess(c.before, c.after)) << '"' << c.before << "\" < \"" << c.after << '"';
    EXPECT_FALSE(textLess(c.after, c.before)) << '"' << c.after << "\" !< \"" << c.before << '"';
    EXPECT_LT(compareText(c.before, c.after), 0);
    EXPECT_GT(compareText(c.after, c.before), 0);
  }
}

TEST(TextOrder, only_identical_strings_compare_equal) {
  EXPECT_EQ(compareText("", ""), 0);
  EXPECT_EQ(compareText("Pocong", "Pocong"), 0);
  EXPECT_NE(compareText("Pocong", "pocong"), 0);
  EXPECT_FALSE(textLess("same", "same"));
}

TEST(TextOrder, sorts_a_list_of_names) {
  std::vector<std::string> names = {"Kunti", "banana", "Item2", "", "apple", "item10", "Apple", "Item10",
                                    "zebra", "_tmp", "Banana", "9lives"};
  std::sort(names.begin(), names.end(), TextLess{});
  const std::vector<std::string> expected = {"", "9lives", "_tmp", "apple", "Apple", "banana", "Banana",
                                             "item10", "Item10", "Item2", "Kunti", "zebra"};
  EXPECT_EQ(names, expected);
}

TEST(TextOrder, is_a_strict_weak_order_over_a_mixed_set) {
  const std::vector<std::string> words = {"", "a", "A", "ab", "aB", "Ab", "AB", "b", "B", "a1", "A1", "a10",
                                          "a2", "_", "{", "\xc3\xa9", "a b", "ab ", "Ab1"};
  for (const auto& x : words) {
    EXPECT_FALSE(textLess(x, x));
    for (const auto& y : words) {
      EXPECT_EQ(compareText(x, y), -compareText(y, x)) << x << " vs " << y;
      for (const auto& z : words) {
        if (textLess(x, y) && textLess(y, z)) {
          EXPECT_TRUE(textLess(x, z)) << x << " < " << y << " < " << z;
        }
      }
    }
  }
}

TEST(TextOrder, works_as_a_map_order) {
  std::map<std::string, int, TextLess> m{{"b", 1}, {"A", 2}, {"a", 3}};
  std::vector<std::string> keys;
  for (auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "A", "b"}));
}

}  // namespace

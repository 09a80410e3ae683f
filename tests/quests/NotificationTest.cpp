/*
 * Drives the notification pop-up, directly through v_Active or through item descriptors, and reads
 * the outcome from its texts, picture and scale. SetUp loads the canvas and both descriptors
 * before each test. The pop-up shows and hides by scale alone, so the tests follow it by letting
 * time pass after a call.
 */
#include "QuestFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "quests/Canvas_Notification.h"
#include "quests/Item_Kunci.h"

using namespace game;
using namespace game::test;

namespace {

class Notification : public QuestFixture {
 protected:
  void SetUp() override {
    json popup = {{"name", "Popup"},
                  {"components", {{{"type", "RectTransform"}}}},
                  {"children",
                   {{{"name", "Gambar"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
                    {{"name", "Atas"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
                    {{"name", "Bawah"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}};
    json canvas = {{"name", "Notif"},
                   {"components",
                    {{{"type", "Canvas"}},
                     {{"type", "Canvas_Notification"},
                      {"ObjUtama", "Notif/Popup"},
                      {"GambarUtama", "Notif/Popup/Gambar"},
                      {"TeksAtas", "Notif/Popup/Atas"},
                      {"TeksBawah", "Notif/Popup/Bawah"}}}},
                   {"children", {popup}}};
    json key = {{"name", "Kunci"}, {"components", {{{"type", "Item_Kunci"}, {"Tulisan", "Kunci Gudang"}}}}};
    // Has no Tulisan, so its lower line is expected to be empty.
    json bare = {{"name", "Tanda"}, {"components", {{{"type", "Item_Kunci"}}}}};
    loadQuests(json::array({canvas, key, bare}));
  }
  // Reads x alone as a measure of how far the pop-up has opened.
  float scale() { return object("Notif/Popup").transform().localScale().x; }
  Canvas_Notification& notif() { return *Canvas_Notification::instance; }
};

TEST_F(Notification, a_pop_up_grows_in_stands_two_seconds_and_shrinks_away) {
  notif().v_Active("Atas", "Bawah", nullptr);
  // The scale drops to zero within the call itself, before any frame runs.
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(text("Notif/Popup/Atas"), "Atas");
  EXPECT_EQ(text("Notif/Popup/Bawah"), "Bawah");
  seconds(0.25f);
  EXPECT_GT(scale(), 0.5f);
  seconds(0.3f);
  EXPECT_FLOAT_EQ(scale(), 1);
  seconds(1.4f);  // 1.95 s after the call
  EXPECT_FLOAT_EQ(scale(), 1);
  seconds(0.6f);  // 2.55 s
  EXPECT_NEAR(scale(), 0, 1e-5);
  EXPECT_TRUE(object("Notif/Popup").activeSelf()) << "closed by its scale, never hidden";
}

// Each call schedules its own closing and cancels none. At 2.6 s after the first call the second
// text has stood for only 1.6 s, yet it is already gone.
TEST_F(Notification, a_second_call_restarts_the_grow_in_but_the_first_closing_still_comes) {
  notif().v_Active("Satu", "", nullptr);
  seconds(1.0f);
  notif().v_Active("Dua", "", nullptr);
  EXPECT_EQ(text("Notif/Popup/Atas"), "Dua");
  EXPECT_EQ(scale(), 0);
  seconds(0.6f);
  EXPECT_FLOAT_EQ(scale(), 1);
  seconds(1.0f);  // 2.6 s after the first call: its closing has run
  EXPECT_NEAR(scale(), 0, 1e-5);
}

TEST_F(Notification, item_descriptors_show_their_picture_and_lines) {
  auto picture = std::make_shared<hantu::Texture>(1, 1, std::vector<uint8_t>{9, 9, 9, 255});
  object("Kunci").getComponent<Item_Kunci>()->Gambar = picture;
  object("Kunci").getComponent<Item_Kunci>()->v_Collected();
  EXPECT_EQ(text("Notif/Popup/Atas"), "Dapat Item!");
  EXPECT_EQ(text("Notif/Popup/Bawah"), "Kunci Gudang");
  // Compares shared pointers, so the image has to hold the very same texture and not a copy.
  EXPECT_EQ(object("Notif/Popup/Gambar").getComponent<hantu::Image>()->picture, picture);
  // The custom text takes the upper line, while the lower one still comes from the descriptor. An
  // empty result also shows that "Kunci Gudang" was replaced.
  object("Tanda").getComponent<Item_Kunci>()->v_SpawnPopUpCustom("Checkpoint!");
  EXPECT_EQ(text("Notif/Popup/Atas"), "Checkpoint!");
  EXPECT_EQ(text("Notif/Popup/Bawah"), "");
}

}  // namespace

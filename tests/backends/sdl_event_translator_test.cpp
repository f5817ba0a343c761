/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the pointer, app and key events that
 * land in a FrameInput. Small builders zero an SDL_Event and fill in just the fields a case needs.
 * The pointer and window tests send their lists through the fixture's translator, which remembers
 * earlier events, so the order within a list is part of the case. The key tests at the end use a
 * fresh translator for each list and also check that keys give neither pointer events nor a quit
 * request.
 */
#include "backends/sdl/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_touch.h>

#include <vector>

namespace liftload {
namespace {

using Type = PointerEvent::Type;

// The defaults describe the left button of mouse 0. A test passes SDL_TOUCH_MOUSEID as which to
// imitate the mouse events SDL makes from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Window(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  // A HiDPI window: 540 x 960 points, 1080 x 1920 drawable pixels.
  void SetUp() override { translator_.SetScale({2.0f, 2.0f}, {1080.0f, 1920.0f}); }

  // Puts the whole list into one FrameInput, as if it had all arrived within one frame.
  FrameInput Feed(const std::vector<SDL_Event>& events) {
    FrameInput input;
    for (const SDL_Event& event : events) {
      // Translate stands left of the || so that it runs for each event even when quit_ is already
      // true; the other way round, the short circuit would skip the rest of the list. quit_ then
      // stays true until a test clears it.
      quit_ = translator_.Translate(event, input) || quit_;
    }
    return input;
  }

  static std::vector<Type> Types(const FrameInput& input) {
    std::vector<Type> types;
    for (const PointerEvent& event : input.pointer) {
      types.push_back(event.type);
    }
    return types;
  }

  SdlEventTranslator translator_;
  bool quit_ = false;
};

TEST_F(SdlEventTranslatorTest, LeftMouseDragBecomesPointerEventsInDrawablePixels) {
  // Five events go in and three come out: the motion before the press and the one after the
  // release give nothing.
  FrameInput input =
      Feed({MouseMotion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(110, 220),
            MouseButton(SDL_MOUSEBUTTONUP, 120, 240), MouseMotion(130, 250)});
  // An ASSERT, because the lines below index input.pointer and would read past its end if fewer
  // events had come.
  ASSERT_EQ(Types(input), (std::vector<Type>{Type::Down, Type::Move, Type::Up}));
  // Mouse positions are in window points and the scale is 2, so (100, 200) becomes (200, 400).
  EXPECT_EQ(input.pointer[0].position, glm::vec2(200, 400));
  EXPECT_EQ(input.pointer[1].position, glm::vec2(220, 440));
  EXPECT_EQ(input.pointer[2].position, glm::vec2(240, 480));
  EXPECT_FALSE(translator_.pointerDown());
}

TEST_F(SdlEventTranslatorTest, OtherMouseButtonsAreIgnored) {
  FrameInput input = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT),
                           MouseButton(SDL_MOUSEBUTTONUP, 1, 1, 0, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(input.pointer.empty());
}

TEST_F(SdlEventTranslatorTest, TouchIsSeenOnceAndMouseEventsMadeFromItAreDropped) {
  // The mouse copies name the same spots as the finger: 270 * 2 = 540 = 0.5 * 1080. Positions
  // could not tell the two sources apart, so it is the list of three types that shows the copies
  // were dropped.
  FrameInput input =
      Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
            MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), MouseMotion(270, 480, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
            MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(Types(input), (std::vector<Type>{Type::Down, Type::Move, Type::Up}));
  // Finger positions are fractions of the window.
  EXPECT_EQ(input.pointer[0].position, glm::vec2(540, 480));
  EXPECT_EQ(input.pointer[2].position, glm::vec2(540, 960));
}

TEST_F(SdlEventTranslatorTest, OnlyTheFirstFingerIsFollowed) {
  // Finger 2 touches, moves and lifts while finger 1 is held, and leaves no trace. Once finger 1
  // is up, a new touch by finger 2 is followed like any first finger.
  FrameInput input =
      Feed({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
            Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
            Finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f), Finger(SDL_FINGERUP, 1, 0.2f, 0.2f),
            Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
  ASSERT_EQ(Types(input), (std::vector<Type>{Type::Down, Type::Move, Type::Up, Type::Down}));
  // 0.2 * 1080 = 216 and 0.2 * 1920 = 384: this is finger 1's move, not finger 2's to 0.8.
  EXPECT_EQ(input.pointer[1].position, glm::vec2(216, 384));
  EXPECT_EQ(input.pointer[3].position, glm::vec2(540, 960));
}

TEST_F(SdlEventTranslatorTest, PauseAndResumeAreSaidOnceEach) {
  // Two events lead into the pause and two lead out of it, but each pair may add just one entry to
  // input.app.
  FrameInput input = Feed({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED),
                           Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_EQ(input.app, (std::vector<AppEvent>{AppEvent::Paused, AppEvent::Resumed}));
  EXPECT_FALSE(quit_);
}

TEST_F(SdlEventTranslatorTest, PausingReleasesAHeldPressWhereItWas) {
  // Losing focus ends the press with an Up at the last known position, (55, 65) * 2 = (110, 130).
  // The real release at (70, 80) comes later and must not add a second Up.
  FrameInput input =
      Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 50, 60), MouseMotion(55, 65),
            Window(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 70, 80)});
  ASSERT_EQ(Types(input), (std::vector<Type>{Type::Down, Type::Move, Type::Up}));
  EXPECT_EQ(input.pointer[2].position, glm::vec2(110, 130));
  EXPECT_EQ(input.app, (std::vector<AppEvent>{AppEvent::Paused}));
}

TEST_F(SdlEventTranslatorTest, ClosingTheWindowIsAQuitRequest) {
  // SDL_Event is a union whose first member is type, so SDL_Event{SDL_QUIT} sets the type and
  // nothing else.
  for (SDL_Event event : {Window(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}) {
    // Cleared for each case, or the second would pass on the first one's result.
    quit_ = false;
    FrameInput input = Feed({event});
    EXPECT_TRUE(quit_);
    EXPECT_EQ(input.app, (std::vector<AppEvent>{AppEvent::QuitRequested}));
  }
}

}  // namespace
}  // namespace liftload

namespace liftload {
namespace {

// A repeat other than 0 marks a press that SDL sends again because the key is held down.
SDL_Event KeyDown(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

// Translates the presses with a translator of its own and returns the keys. No scale is set, since
// key events carry no position.
std::vector<KeyEvent> KeysOf(std::initializer_list<SDL_Event> events) {
  SdlEventTranslator translator;
  FrameInput input;
  for (const SDL_Event& event : events) {
    EXPECT_FALSE(translator.Translate(event, input));
  }
  EXPECT_TRUE(input.pointer.empty());
  return input.keys;
}

// The bool in each expected pair is the shift state. Keypad keys arrive as the plain ones:
// SDLK_KP_5 gives Digit5 and SDLK_KP_ENTER gives Enter.
TEST(SdlKeyTranslationTest, TheGamesKeysArriveWithShift) {
  EXPECT_EQ(KeysOf({KeyDown(SDLK_TAB), KeyDown(SDLK_TAB, KMOD_LSHIFT), KeyDown(SDLK_3),
                    KeyDown(SDLK_KP_5), KeyDown(SDLK_KP_ENTER), KeyDown(SDLK_ESCAPE),
                    KeyDown(SDLK_h), KeyDown(SDLK_BACKSPACE)}),
            (std::vector<KeyEvent>{{Key::Tab, false},
                                   {Key::Tab, true},
                                   {Key::Digit3, false},
                                   {Key::Digit5, false},
                                   {Key::Enter, false},
                                   {Key::Escape, false},
                                   {Key::H, false},
                                   {Key::Backspace, false}}));
}

TEST(SdlKeyTranslationTest, OnlyFocusMovesRepeatAndDesktopShortcutsAreLeftAlone) {
  // Seven presses go in and one comes out. A held Right repeats, held Return and Escape do not,
  // Ctrl+Q and Alt+Tab are left to the desktop, and F5 and A give no key event.
  EXPECT_EQ(KeysOf({KeyDown(SDLK_RIGHT, KMOD_NONE, 1), KeyDown(SDLK_RETURN, KMOD_NONE, 1),
                    KeyDown(SDLK_ESCAPE, KMOD_NONE, 1), KeyDown(SDLK_q, KMOD_LCTRL),
                    KeyDown(SDLK_TAB, KMOD_LALT), KeyDown(SDLK_F5), KeyDown(SDLK_a)}),
            (std::vector<KeyEvent>{{Key::Right, false}}));
}

}  // namespace
}  // namespace liftload

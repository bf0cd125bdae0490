/*
 * Checks text two ways: by asking a label for its preferred size in canvas units, and by rendering
 * a frame and measuring the pixels near the text colour. A test hangs a centred label under the
 * fixture's root canvas, ScreenRect gives its rectangle in pixels, and Ink gives the bounds of the
 * drawn glyphs in the same space. A frame shows the scene as it stands when the RenderedFrame is
 * declared, so the label must be created or changed before that line.
 */
#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "support/RenderedFrame.h"

using namespace Engine;
using Testing::RenderedFrame;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr float kInk = 0.5f;  // a pixel at least this close to the text colour counts as ink

class TextTest : public UiFixture {
protected:
    // The size is in canvas units, so the default 800x400 covers 400x200 pixels and fits inside
    // the 540x960 frame.
    Text* Label(const std::string& text, TextAnchor alignment, Vector2 size = {800, 400}) {
        return UIBuilder::CreateText("Label", root(), RectPlacement::Centered({}, size), text, 60, kWhite, alignment);
    }
    // Searches the whole frame rather than the label's box, so that text spilling out is measured
    // too. It looks for white only, so a recoloured label leaves no ink here.
    Rect Ink(const RenderedFrame& frame) const { return frame.BoundsOf({0, 0, 540, 960}, kWhite, kInk); }
};

TEST_F(TextTest, TextIsDrawnInsideItsRectangle) {
    Text* label = Label("Hello", TextAnchor::MiddleCenter);
    RenderedFrame frame;
    ASSERT_TRUE(frame.ok());
    Rect box = ScreenRect(label->rectTransform());
    Rect ink = Ink(frame);
    // The minimum size rules out a blank frame before the edges are compared.
    EXPECT_GT(ink.width, 40.0f);
    EXPECT_GT(ink.height, 15.0f);
    EXPECT_GE(ink.xMin(), box.xMin());
    EXPECT_LE(ink.xMax(), box.xMax());
    // Centred: as much room on the left as on the right, and above as below (within a few pixels).
    EXPECT_NEAR(ink.xMin() - box.xMin(), box.xMax() - ink.xMax(), 4.0f);
    EXPECT_NEAR(ink.center().y, box.center().y, 6.0f);
}

// The expected sides are given as signs. Top is 1 because the screen origin is at the bottom left,
// so the upper edge is yMax.
struct AlignCase {
    TextAnchor anchor;
    int horizontal;  // -1 left, 0 centre, 1 right
    int vertical;    // 1 top, 0 middle, -1 bottom
};

class TextAlignmentTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, AlignmentPutsTheTextAtTheMatchingEdge) {
    const AlignCase& c = GetParam();
    Text* label = Label("Hi", c.anchor);
    RenderedFrame frame;
    Rect box = ScreenRect(label->rectTransform());
    Rect ink = Ink(frame);
    ASSERT_GT(ink.width, 0.0f);
    const float edge = 12.0f;  // side bearing and line gap, in pixels
    // One horizontal and one vertical check run per case: UpperLeft (-1, 1) tests the gaps at the
    // left and top edges only.
    if (c.horizontal < 0) EXPECT_LT(ink.xMin() - box.xMin(), edge);
    if (c.horizontal > 0) EXPECT_LT(box.xMax() - ink.xMax(), edge);
    if (c.horizontal == 0) EXPECT_NEAR(ink.center().x, box.center().x, 3.0f);
    if (c.vertical > 0) EXPECT_LT(box.yMax() - ink.yMax(), edge);
    if (c.vertical < 0) EXPECT_LT(ink.yMin() - box.yMin(), edge);
    if (c.vertical == 0) EXPECT_NEAR(ink.center().y, box.center().y, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignmentTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, -1, 1},
                                           AlignCase{TextAnchor::UpperRight, 1, 1},
                                           AlignCase{TextAnchor::MiddleCenter, 0, 0},
                                           AlignCase{TextAnchor::LowerLeft, -1, -1},
                                           AlignCase{TextAnchor::LowerRight, 1, -1}));

TEST_F(TextTest, WrappingBreaksBetweenWordsToFitTheWidth) {
    Text* label = Label("one two three four five six", TextAnchor::UpperLeft, {300, 600});
    // A width of 0 measures the text without wrapping, which gives the height of a single line to
    // compare with.
    Vector2 wide = label->GetPreferredSize(0.0f);
    Vector2 narrow = label->GetPreferredSize(300.0f);
    EXPECT_LE(narrow.x, 300.0f);
    EXPECT_GE(narrow.y, 2.5f * wide.y);
    RenderedFrame frame;
    Rect box = ScreenRect(label->rectTransform());
    Rect ink = Ink(frame);
    EXPECT_LE(ink.xMax(), box.xMax());
    // The factors multiply to 1.0, so the ink must be taller in pixels than wide.y is in units,
    // which is two full lines at this scale.
    EXPECT_GT(ink.height, 2.5f * wide.y * 0.5f * 0.8f);  // several lines, half a pixel per unit

    label->setWrap(false);
    RenderedFrame unwrapped;
    EXPECT_GT(Ink(unwrapped).xMax(), box.xMax());  // one long line runs out of the rectangle
}

TEST_F(TextTest, LineFeedsStartNewLines) {
    Text* label = Label("A", TextAnchor::UpperLeft);
    float one = label->GetPreferredSize(0.0f).y;
    label->setText("A\nB\nC");
    EXPECT_GT(label->GetPreferredSize(0.0f).y, 2.5f * one);
}

TEST_F(TextTest, CjkCharactersComeFromTheFallbackFace) {
    EXPECT_EQ(Font::FaceFor('A'), Font::Face::Primary);
    EXPECT_EQ(Font::FaceFor(0x4E2D), Font::Face::Fallback);  // 中
    Label("\xE4\xB8\xAD\xE6\x96\x87", TextAnchor::MiddleCenter);  // 中文
    RenderedFrame frame;
    Rect ink = Ink(frame);
    EXPECT_GT(ink.width, 40.0f);
    EXPECT_GT(ink.height, 20.0f);
}

TEST_F(TextTest, CjkTextWrapsBetweenCharacters) {
    // Six characters with no space among them, so a break can only fall between two characters.
    Text* label = Label("\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87", TextAnchor::UpperLeft,
                        {200, 600});
    Vector2 wide = label->GetPreferredSize(0.0f);
    Vector2 narrow = label->GetPreferredSize(200.0f);
    EXPECT_LE(narrow.x, 200.0f);
    EXPECT_GT(narrow.y, 1.5f * wide.y);
}

TEST_F(TextTest, ColourAndAlphaApplyToTheGlyphs) {
    Text* label = Label("Hello", TextAnchor::MiddleCenter);
    label->setColor({1, 0, 0, 1});
    RenderedFrame red;
    EXPECT_GT(red.CountNear({0, 0, 540, 960}, {1, 0, 0, 1}, 0.1f), 50);
    EXPECT_EQ(red.CountNear({0, 0, 540, 960}, kWhite, kInk), 0);
    label->setColor({1, 0, 0, 0});
    RenderedFrame hidden;
    // The tolerance is wider than the 0.1 used above, so that even faint traces of red would be
    // counted.
    EXPECT_EQ(hidden.CountNear({0, 0, 540, 960}, {1, 0, 0, 1}, 0.5f), 0);
}

}  // namespace

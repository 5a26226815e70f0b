// Images and text labels: fill amounts, rich text as written and as read, inline sprites from a sheet,
// and group opacity.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class GraphicTest : public UiTest {
protected:
    Canvas& canvas = MakeCanvas("Canvas");
    // The object's name matters: the warnings about unresolved sprites quote 'Label'.
    Text& MakeText(const std::string& s) {
        auto& o = rt().CreateObject("Label", &canvas.GetTransform());
        auto* t = o.AddComponent<Text>();
        t->text = s;
        return *t;
    }
    // Fills coin and gem as well as returning the sheet, so call it before comparing against them.
    // Coin is index 0 and gem is index 1. The assets' own names differ from the sheet's entry
    // names, so a lookup by "coin" can only succeed through the sheet.
    SpriteSheet* MakeSheet() {
        auto* sheet = rt().CreateAsset<SpriteSheet>("Icons");
        coin = rt().CreateAsset<Sprite>("coin sprite");
        gem = rt().CreateAsset<Sprite>("gem sprite");
        sheet->sprites = {{"coin", coin}, {"gem", gem}};
        return sheet;
    }
    Sprite* coin = nullptr;
    Sprite* gem = nullptr;
};

TEST_F(GraphicTest, FillAmountStaysBetweenZeroAndOne) {
    auto* image = MakeElement("Bar", canvas, {0, 0}, {10, 10}).Owner().GetComponent<Image>();
    // NaN compares false with everything, so an ordinary clamp could let it through. It is
    // expected to become 0, while infinity is held at 1.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.f}, {-2.f, 0.f}, {NAN, 0.f}, {INFINITY, 1.f}};
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->FillAmount(), out) << in;
    }
}

TEST_F(GraphicTest, GroupOpacityMultipliesDownTheHierarchy) {
    auto& panel = MakeElement("Panel", canvas, {0, 0}, {100, 100});
    auto& child = MakeElement("Child", panel, {0, 0}, {10, 10});
    canvas.Owner().AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = panel.Owner().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    auto* image = child.Owner().GetComponent<Image>();
    image->color.a = 0.8f;
    // Two groups of 0.5 and the image's own 0.8 multiply to 0.2. Ignoring the parents drops the
    // canvas group and leaves 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.2f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.4f);
}

TEST_F(GraphicTest, RichTextKeepsItsTagsAndReadsThemIntoRuns) {
    Text& t = MakeText("Hi <b>big</b> <color=#FF000080>red <i>it</i></color><size=50%>s</size><foo>");
    EXPECT_EQ(t.text, "Hi <b>big</b> <color=#FF000080>red <i>it</i></color><size=50%>s</size><foo>");
    // Each change of style starts a new run, and no empty run appears between two tags that touch,
    // as at the end of the colour and the start of the size.
    auto runs = t.Runs();
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "Hi ");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].text, "big");
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_EQ(runs[3].text, "red ");
    EXPECT_NEAR(runs[3].color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(runs[3].color.r, 1.f);
    EXPECT_TRUE(runs[4].italic);
    // The italic run lies inside the colour tag and inherits its colour, alpha included.
    EXPECT_EQ(runs[4].color, runs[3].color);
    // Half of a base size of 36.
    EXPECT_EQ(runs[5].size, 18.f);
    EXPECT_EQ(runs[6].text, "<foo>");  // unknown tags are shown as written
    EXPECT_EQ(t.PlainText(), "Hi big red its<foo>");

    t.text = "<color=nonsense>x</color> <b";
    // An unreadable colour tag stays as text but its closing tag is still consumed, and a tag that
    // never closes stays as written.
    EXPECT_EQ(t.PlainText(), "<color=nonsense>x <b");
    t.richText = false;
    t.text = "<b>x</b>";
    EXPECT_EQ(t.PlainText(), "<b>x</b>");
}

TEST_F(GraphicTest, InlineSpritesResolveByNameOrIndexAgainstTheSheet) {
    Text& t = MakeText("+5 <sprite name=\"coin\"> <sprite=1> <sprite index=0> <sprite=\"Icons\" name=gem>");
    // The text is set before the sheet, so the sprites can only be resolved when Runs is called.
    t.spriteSheet = MakeSheet();
    std::vector<Sprite*> sprites;
    std::vector<std::string> names;
    for (auto& r : t.Runs())
        if (r.isSprite) {
            sprites.push_back(r.sprite.Get());
            names.push_back(r.spriteName);
        }
    EXPECT_EQ(sprites, (std::vector<Sprite*>{coin, gem, coin, gem}));
    // References by index are given the sheet's entry name too.
    EXPECT_EQ(names, (std::vector<std::string>{"coin", "gem", "coin", "gem"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(GraphicTest, AnUnresolvedSpriteWarnsOncePerText) {
    Text& t = MakeText("<sprite name=\"star\"> and <sprite=7>");
    t.spriteSheet = MakeSheet();
    auto runs = t.Runs();
    // Reads the same text again: two bad tags give two warnings, not four.
    t.Runs();
    ASSERT_EQ(runs.size(), 3u);
    // An unresolved sprite keeps its run, with index -1 and no sprite, so the text around it is
    // still split in three.
    EXPECT_TRUE(runs[0].isSprite);
    EXPECT_EQ(runs[0].spriteIndex, -1);
    EXPECT_EQ(runs[0].sprite.Get(), nullptr);
    EXPECT_EQ(log.CountContaining("matches no sprite in sprite sheet 'Icons'"), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Text 'Label': <sprite name=\"star\"> matches no sprite"));

    // A destroyed sprite no longer resolves; no sheet at all is named in the line.
    t.text = "<sprite=0>";
    // Coin is the sheet's entry 0. The entry remains, but it now yields null.
    rt().DestroyImmediate(coin);
    EXPECT_EQ(t.Runs()[0].sprite.Get(), nullptr);
    t.text = "<sprite=1>";
    t.spriteSheet = nullptr;
    t.Runs();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sprite in its sprite sheet (none is set)"));
}

}  // namespace
}  // namespace uitest

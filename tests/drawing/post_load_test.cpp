/*
 * Checks what holds once a drawing has been read from its text form: names stored in points have
 * become pointers to blocks and points, and groups have the captions the stream gave them.
 * readText(textDocument(...)) builds the document, and the tests reach blocks by their position
 * under the root, which follows the order in the text. The last test calls splitCommaList
 * directly.
 */
#include <gtest/gtest.h>

#include "drawing/post_load.h"
#include "drawing_test_util.h"

namespace qb::drawing {
namespace {

using testing::readText;
using testing::textDocument;

// Of the five list entries two resolve: 'MY BOX=Right' through BlockName and ' b2=left' through
// the object's name, with the leading space skipped. An unknown block, an unknown point and an
// entry without '=' are dropped without leaving a null in the list.
TEST(PostLoad, ConnectionsFindBlocksByNameOrBlockNameInAnyCase) {
    BlockDocument d = readText(textDocument(R"(
    object L: Line
      Points = <
        item
          Name = 'start'
          X = 2
          CenterPointName = 'END'
          ConnectedPointsList = 'MY BOX=Right, b2=left,nobody=x,B2=nothing,junk'
        end
        item
          Name = 'end'
        end>
    end
    object B1: Rect
      BlockName = 'My Box'
    end
    object B2: Rect
    end)"));
    const Block& line = *d.root().children()[0];
    const Block& b1 = *d.root().children()[1];
    const Block& b2 = *d.root().children()[2];
    const BlockPoint& start = line.Points[0];
    ASSERT_EQ(start.connectedPoints.size(), 2u);
    EXPECT_EQ(start.connectedPoints[0], b1.Points.find(u"right"));
    EXPECT_EQ(start.connectedPoints[1], b2.Points.find(u"left"));
    // The link is kept on both sides: the connected point refers back to the block that owns the
    // list.
    EXPECT_EQ(b1.Points.find(u"right")->attachedTo, &line);
    EXPECT_EQ(start.centerPoint, &line.Points[1]);
    EXPECT_EQ(line.Points[1].centerPoint, nullptr);
    // The loaded X is also kept as the point's initial position.
    EXPECT_EQ(start.initialX, 2);
}

TEST(PostLoad, UnknownCentrePointNameLeavesNone) {
    BlockDocument d = readText(textDocument(
        "object L: Line\n Points = <item\n Name = 'a'\n CenterPointName = 'zz'\n end>\nend"));
    EXPECT_EQ(d.root().children()[0]->Points[0].centerPoint, nullptr);
}

TEST(PostLoad, NestedGroupsKeepTheirStoredCaptionsOnly) {
    BlockDocument d = readText(textDocument(R"(
    object G: Block
      object GC: TextBlock
        Locked = True
        Grouped = True
      end
      object M1: Rect
      end
      object M2: Ellipse
        object M2C: TextBlock
          Locked = True
        end
      end
    end)"));
    const Block& g = *d.root().children()[0];
    ASSERT_EQ(g.children().size(), 3u);
    EXPECT_EQ(g.children()[0]->Name, "GC");
    // createBlock gives a Rect a caption child, but a member stored without one must come out of
    // loading with no children.
    EXPECT_TRUE(g.children()[1]->children().empty());
    ASSERT_EQ(g.children()[2]->children().size(), 1u);
    EXPECT_EQ(g.children()[2]->children()[0]->Name, "M2C");
}

TEST(PostLoad, CommaListRules) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> items;
    };
    // A space after a comma is dropped, quotes protect commas, and a doubled quote inside quotes
    // stands for one. Empty text yields no items, yet an empty place between two commas is kept as
    // an item.
    const Case cases[] = {
        {u"", {}},
        {u"a=b", {u"a=b"}},
        {u"a=b, c=d", {u"a=b", u"c=d"}},
        {u"\"x,y=z\",w=v", {u"x,y=z", u"w=v"}},
        {u"\"say \"\"hi\"\"\"=p", {u"say \"hi\"=p"}},
        {u"a,,b", {u"a", u"", u"b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitCommaList(c.text), c.items);
}

}  // namespace
}  // namespace qb::drawing

/*
 * Stores a block document from one drawing control, reads it back in another, and then feeds the
 * reader payloads that cannot be parsed. The first test puts the payload in a hand-built property
 * record, so enum names, numbers and the binary document pass through the same call. The second
 * test reuses one control, so each read has to replace the document and the diagnostics of the
 * read before it.
 */
#include "drawing/viewer/karu_dtp.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include "qt_test_app.h"

namespace qb::drawing {
namespace {

TEST(KaruDTP, DocumentPayloadRoundTripsAndFollowsTheStoredUnit) {
    TKaruDTP source;
    source.document()->root().AddChild(createBlock(BlockClass::Ellipse)).Width = 2;
    auto payload = source.documentPayload();
    ASSERT_GT(payload.size(), 8u);
    // The signature starts at index 4 because a four-byte length comes before it.
    EXPECT_EQ(payload[4], 'T');

    streaming::Object record;
    record.className = "TKaruDTP";
    record.add("Scale", streaming::Value::extended(2));
    record.add("UnitType", streaming::Value::ident("Millimeter"));
    record.add("ViewKind", streaming::Value::ident("vkBlank"));
    record.add("BlockInsertMode", streaming::Value::ident("bimInsertText"));
    record.add("GripSize", streaming::Value::integerValue(5));
    record.add("HotTrack", streaming::Value::boolean(true));
    record.add("Left", streaming::Value::integerValue(10));
    record.add("KaruDTPDocument", streaming::Value::binary(payload));
    TKaruDTP dtp;
    dtp.applyStoredProperties(record);
    EXPECT_EQ(dtp.Scale(), 2.0f);
    EXPECT_EQ(dtp.ViewKind(), TViewKind::vkBlank);
    EXPECT_EQ(dtp.BlockInsertMode, TBlockInsertMode::bimInsertText);
    EXPECT_EQ(dtp.GripSize, 5);
    EXPECT_TRUE(dtp.HotTrack);
    ASSERT_EQ(dtp.document()->root().children().size(), 1u);
    EXPECT_EQ(dtp.document()->unitType(), UnitType::Millimeter);
    // The width was stored as 2 in the source's own unit, and the record's Millimeter converts it:
    // 2 inches × 25.4 = 50.8.
    EXPECT_NEAR(dtp.document()->root().children()[0]->Width, 50.8, 1e-4);
    EXPECT_EQ(dtp.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(KaruDTP, ShortOrDamagedPayloadsGiveAnEmptyPageAndSayWhy) {
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        std::vector<ErrorCode> codes;
    };
    const Case cases[] = {
        {"empty", {}, {ErrorCode::NotAComponentStream}},
        {"length beyond the payload",
         {0xFF, 0xFF, 0xFF, 0x7F, 'T'},
         {ErrorCode::NotAComponentStream, ErrorCode::Truncated}},
        {"signature alone", {4, 0, 0, 0, 'T', 'P', 'F', '0'}, {ErrorCode::Truncated}},
    };
    TKaruDTP dtp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dtp.readDocumentPayload(c.payload);
        ASSERT_NE(dtp.document(), nullptr);
        EXPECT_TRUE(dtp.document()->root().children().empty());
        std::vector<ErrorCode> codes;
        for (const auto& d : dtp.document()->diagnostics) codes.push_back(d.code);
        // Comparing the whole list fixes the number and the order of the codes, so an extra
        // diagnostic left from the previous case would fail here.
        EXPECT_EQ(codes, c.codes);
    }
}

}  // namespace
}  // namespace qb::drawing

/*
 * Builds one object tree that the binary and the text tests both send through a round trip. It is
 * made afresh on each call, so a test may change its copy. Some tests also rely on single values
 * in it, such as the two elements of Font.Style, order 7 in Points and child position 3, so a
 * change here must be matched there.
 */
#pragma once

#include "streaming/object.h"

namespace qb::streaming::testing {

// An object tree that uses every value type, a prefix with child position, nested
// children and a collection with and without order numbers.
inline Object everyValueType() {
    Object root;
    root.className = "TForm";
    root.name = "Form1";
    // The three integers need different widths: 70000 takes 32 bits, -5 takes 8 and 2^40 takes 64.
    root.add("Count", Value::integerValue(70000));
    root.add("Small", Value::integerValue(-5));
    root.add("Big", Value::integerValue(int64_t{1} << 40));
    root.add("Width", Value::extended(1.5));
    root.add("Ratio", Value::single(0.25f));
    // The three texts lead to different string types: plain ASCII, UTF-16 for the Japanese and
    // UTF-8 for the accented word. The apostrophe must also be doubled in the text form.
    root.add("Caption", Value::text(u"It's here"));
    root.add("Wide", Value::text(u"\u65e5\u672c"));
    root.add("Accent", Value::text(u"na\u00efve"));
    root.add("Align", Value::ident("alClient"));
    root.add("Visible", Value::boolean(true));
    root.add("Enabled", Value::boolean(false));
    const uint8_t payload[] = {0, 1, 0xFE, 0xFF};
    root.add("Picture.Data", Value::binary(payload));
    root.add("Font.Style", Value::set({"fsBold", "fsItalic"}));
    root.add("EmptySet", Value::set({}));
    Value list;
    list.type = ValueType::List;
    list.list = {Value::integerValue(1), Value::text(u"two"), Value::boolean(true)};
    root.add("Strings", list);
    Value nil;
    nil.type = ValueType::Nil;
    root.add("Owner", nil);
    Value currency;
    currency.type = ValueType::Currency;
    // Currency counts ten-thousandths, so this is 1.2345.
    currency.integer = 12345;
    root.add("Price", currency);
    Value date;
    date.type = ValueType::Date;
    // Half a day is exact in binary, so comparing for equality after a round trip is sound.
    date.number = 45000.5;
    root.add("When", date);
    CollectionItem first;
    first.properties.push_back({"X", Value::extended(0.5), -1});
    first.properties.push_back({"Name", Value::text(u"lefttop"), -1});
    CollectionItem second;
    // An order number but no properties, the opposite of the first item.
    second.order = 7;
    root.add("Points", Value::collection({first, second}));

    Object child;
    child.className = "TButton";
    child.name = "OK";
    child.flags = kInherited | kHasChildPosition;
    // Goes with kHasChildPosition above; the flag is what announces the position in the binary
    // prefix.
    child.childPosition = 3;
    child.add("Default", Value::boolean(true));
    Object grandChild;
    grandChild.className = "TLabel";
    child.children.push_back(grandChild);
    // push_back stores a copy, so the child has to be complete, grandchild included, before it is
    // added.
    root.children.push_back(child);
    return root;
}

}  // namespace qb::streaming::testing

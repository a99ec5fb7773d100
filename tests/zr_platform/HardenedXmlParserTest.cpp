// The hardened XML parser on a document many times longer than what it hands Expat at first: the
// document is read whole and in order, a truncated one is refused, and the parse does not begin
// with a copy of the whole text.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <string>

#include "ZRFramework/System/HardenedXmlParser.h"

namespace ZR {
namespace {

// Bytes the C library's allocator has handed out and not taken back.
size_t AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

class CCountingHandler final : public IXmlEventHandler {
 public:
  size_t elements = 0;
  size_t attributeBytes = 0;
  size_t textBytes = 0;
  // What was allocated when the first element came, above what was before the parse.
  size_t allocatedBefore = 0;
  size_t allocatedAtFirstElement = 0;

  void OnXmlStartElement(const char *, const char **attributes) override {
    if (elements++ == 0) allocatedAtFirstElement = AllocatedBytes() - allocatedBefore;
    for (const char **attribute = attributes; *attribute != nullptr; attribute += 2) {
      attributeBytes += std::string(attribute[1]).size();
    }
  }
  void OnXmlEndElement(const char *) override {}
  void OnXmlCharacterData(const char *, int length) override { textBytes += static_cast<size_t>(length); }
};

TEST(HardenedXmlParserTest, ADocumentOfManyMegabytesIsReadWholeWithoutACopyOfItFirst) {
  // 200,000 elements with an attribute and text each, and one attribute of 8 MB: tokens across
  // every end of a piece, and one that spans several.
  constexpr size_t kElements = 200000;
  constexpr size_t kLongAttribute = 8 * 1024 * 1024;
  std::string text = "<r>";
  for (size_t i = 0; i < kElements; ++i) text += "<e a='" + std::to_string(i % 10) + "'>text of an element</e>\n";
  text += "<long a='" + std::string(kLongAttribute, 'x') + "'/>";
  for (size_t i = 0; i < kElements; ++i) text += "<e a='" + std::to_string(i % 10) + "'>text of an element</e>\n";
  text += "</r>";
  ASSERT_GT(text.size(), 16u * 1024 * 1024);

  CCountingHandler handler;
  CHardenedXmlParser parser(handler);
  handler.allocatedBefore = AllocatedBytes();
  EXPECT_TRUE(parser.Parse(text)) << parser.GetErrorText();
  EXPECT_EQ(handler.elements, 2 * kElements + 2);
  EXPECT_EQ(handler.attributeBytes, 2 * kElements + kLongAttribute);
  EXPECT_EQ(handler.textBytes, 2 * kElements * std::string("text of an element\n").size());
  // The parser holds a piece of the text, not all of it.
  EXPECT_LT(handler.allocatedAtFirstElement, text.size() / 4);

  CCountingHandler truncatedHandler;
  CHardenedXmlParser truncated(truncatedHandler);
  EXPECT_FALSE(truncated.Parse(std::string_view(text).substr(0, text.size() - 3)));
  EXPECT_EQ(truncated.GetErrorText(), "unclosed token");
}

TEST(HardenedXmlParserTest, ATokenLongerThanTheLimitOfWhatTheParserHoldsStopsTheParse) {
  // A tag within the limit across the end of the first piece, then one long enough that the
  // parser holds more than the limit of it when a piece ends (twice the limit: no piece is longer
  // than the limit), and many after.
  constexpr size_t kLimit = 2 * 1024 * 1024;
  const std::string within(kLimit * 3 / 4, 'x');
  std::string text = "<r><e a='" + within + "'/><e a='" + std::string(2 * kLimit + 1, 'x') + "'/>";
  for (size_t i = 0; i < 200000; ++i) text += "<e/>";
  text += "</r>";

  CCountingHandler handler;
  CHardenedXmlParser parser(handler);
  parser.LimitHeldBytes(kLimit, "a token of more than 2 MB");
  EXPECT_FALSE(parser.Parse(text));
  EXPECT_EQ(parser.GetErrorText(), "a token of more than 2 MB");
  EXPECT_EQ(handler.elements, 2u);
  EXPECT_EQ(handler.attributeBytes, within.size());
}

}  // namespace
}  // namespace ZR

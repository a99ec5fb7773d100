/*
 * Pins down how StringT owns its characters: copies share one buffer until a change, a lock gives
 * the caller a private writable buffer, and Unlock trims it back to an exact size. The tests
 * follow these states through assignment, editing, adopting a raw byte buffer, comparison and
 * searching. An unlocked string derives its length from the buffer size, whereas a locked one
 * looks for the terminator within its buffer, so many tests check the length or pointer before and
 * after Unlock. Failure cases check the error and also that the string is unchanged. Expected
 * error texts contain a source location and are compared whole.
 */
#include "ZRFramework/Utilities/Storage/StringT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "tests/support/CaughtText.h"
#include "tests/zr_core/StringTestSupport.h"

namespace ZR {
namespace {

using Testing::CaughtText;
using test::Narrow;
using test::SharesEmptyBuffer;
using test::Text;
using test::Wide;

// ---- Sharing and copy-on-write ----

TEST(StringT, CopiesShareOneBufferUntilOneOfThemChanges) {
  const Wide original(L"abcd");
  // Pairs one edit with the text it must leave. The lambdas capture nothing, so they convert to
  // plain function pointers.
  struct Edit {
    const char *name;
    void (*change)(Wide &);
    const wchar_t *after;
  } edits[] = {
      {"Append", [](Wide &s) { s.Append(Wide(L"!")); }, L"abcd!"},
      {"Remove", [](Wide &s) { s.Remove(1, 2); }, L"ad"},
      {"InsertString", [](Wide &s) { s.InsertString(2, Wide(L"-")); }, L"ab-cd"},
      {"Clear", [](Wide &s) { s.Clear(); }, L""},
      {"LockAndWrite", [](Wide &s) { s.Lock(0)[0] = L'X'; s.Unlock(); }, L"Xbcd"},
  };
  for (const Edit &edit : edits) {
    Wide copy(original);
    // Sharing is confirmed before the edit; without it, the unchanged source afterwards would
    // prove nothing about copy-on-write.
    EXPECT_EQ(copy.GetData(), original.GetData()) << edit.name;
    edit.change(copy);
    EXPECT_EQ(Text(copy), edit.after) << edit.name;
    // The source serves every round of the loop, so one edit leaking into it would also spoil the
    // rounds after it.
    EXPECT_EQ(Text(original), L"abcd") << edit.name;
  }
}

TEST(StringT, NarrowSetCharAtWritesOnlyItsOwnCopy) {
  const Narrow original("abc");
  Narrow copy(original);
  copy.SetCharAt(1, 'X');
  EXPECT_EQ(Text(copy), "aXc");
  EXPECT_EQ(Text(original), "abc");
  // SetCharAt may need a private buffer to write to, but the string must come out in the normal,
  // unlocked state.
  EXPECT_FALSE(copy.IsLocked());
  copy.SetCharAt(1, 'X');  // the same character: nothing to do
  EXPECT_EQ(Text(copy), "aXc");
}

TEST(StringT, SetCharAtOutsideTheTextRaisesAndChangesNothing) {
  Narrow s("abc");
  // Index 3 is the place of the terminator in abc. It counts as outside, because overwriting it
  // would leave the text without an end.
  for (const int32_t index : {3, 4, -1}) {
    // The message is compared in full, including the path and line number, so this text has to
    // change together with the location that SetCharAt reports.
    EXPECT_EQ(CaughtText([&] { s.SetCharAt(index, 'x'); }),
              "Runtime Error : ZR::StringT<char,wchar_t>::SetCharAt : "
              "ZRFramework/Utilities/Storage/StringT.h : Line 872")
        << index;
    EXPECT_EQ(Text(s), "abc");
  }
}

TEST(StringT, SetCharAtOnALockedStringKeepsItLocked) {
  Narrow s("abc");
  // Locking with room for 10 makes the buffer larger than the text. After Unlock the text must
  // still be three characters long, not the size of that room.
  s.Lock(10);
  s.SetCharAt(0, 'z');
  EXPECT_TRUE(s.IsLocked());
  s.Unlock();
  EXPECT_EQ(Text(s), "zbc");
}

TEST(StringT, EmptyStringsShareTheEmptyBuffer) {
  // The default constructor, an empty literal and a null pointer must all lead to the same shared
  // buffer. The cast picks the character pointer constructor for the null.
  const Wide a, b(L""), c(static_cast<const wchar_t *>(nullptr));
  for (const Wide *s : {&a, &b, &c}) {
    EXPECT_TRUE(SharesEmptyBuffer(*s));
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(s->GetLength(), 0);
  }
  // A start beyond the end and a count of 0 both give an empty result, and neither may allocate a
  // buffer for it.
  EXPECT_TRUE(SharesEmptyBuffer(Wide(L"abc").Mid(5, 1)));
  EXPECT_TRUE(SharesEmptyBuffer(Narrow("x").Mid(0, 0)));
  Wide removed(L"ab");
  removed.Remove(0, 2);
  EXPECT_TRUE(SharesEmptyBuffer(removed));
  // The zero character makes an empty text in a buffer of its own.
  const Wide zero(L'\0');
  EXPECT_TRUE(zero.IsEmpty());
  EXPECT_FALSE(SharesEmptyBuffer(zero));
  EXPECT_EQ(Text(Wide(L'x')), L"x");
}

TEST(StringT, AssignmentSharesOrCopiesIntoALockedBuffer) {
  const Wide source(L"hello");
  Wide target(L"x");
  target = source;
  EXPECT_EQ(target.GetData(), source.GetData());

  Wide locked(L"abc");
  wchar_t *buffer = locked.Lock(20);
  // Sharing the source's buffer would leave the pointer returned by Lock dangling, so a locked
  // target copies the characters instead. The five letters and the terminator fit in 20.
  locked = source;
  EXPECT_TRUE(locked.IsLocked());
  EXPECT_EQ(locked.GetData(), buffer) << "written into its own buffer";
  EXPECT_EQ(Text(locked), L"hello");
  // A longer text than the locked buffer holds grows it rather than being cut.
  locked = Wide(std::wstring(50, L'q').c_str());
  EXPECT_TRUE(locked.IsLocked());
  EXPECT_EQ(Text(locked), std::wstring(50, L'q'));
  locked.Unlock();
  // The length now comes from the buffer size, so this also shows that Unlock cut away any room
  // left from growing.
  EXPECT_EQ(locked.GetLength(), 50);

  Wide self(L"same");
  self.Lock(0);
  const Wide &alias = self;
  // A locked target copies characters rather than sharing, so assigning it to itself must not
  // clear or release the text before it has been read.
  self = alias;
  EXPECT_EQ(Text(self), L"same");
}

TEST(StringT, AssignTakesAtMostTheCountGiven) {
  // The count is an upper bound, and reading stops at the terminator before it. The row with
  // 0xFFFFFFFF matters because adding 1 for a terminator would wrap to 0 in 32 bits. A null text
  // gives an empty string whatever the count.
  struct Case {
    const wchar_t *text;
    uint32_t max;
    const wchar_t *result;
  } cases[] = {{L"abcdef", 3, L"abc"},      {L"abc", 10, L"abc"},
               {L"abc", 0, L""},            {nullptr, 5, L""},
               {L"abc", 0xFFFFFFFFu, L"abc"}, {L"", 4, L""}};
  for (const Case &c : cases) {
    Wide s(L"old");
    s.Assign(c.text, c.max);
    EXPECT_EQ(Text(s), c.result);
    EXPECT_FALSE(s.IsLocked());
  }
  Wide locked(L"old");
  locked.Lock(8);
  // Null empties the text but must not end the lock by switching to the shared empty buffer.
  locked.Assign(nullptr, 3);
  EXPECT_TRUE(locked.IsLocked());
  EXPECT_TRUE(locked.IsEmpty());
}

// ---- Locking ----

TEST(StringT, LockSizesTheBufferAndUnlockMakesItExactAgain) {
  Wide s(L"abc");
  wchar_t *chars = s.Lock(0);
  ASSERT_NE(chars, nullptr);
  EXPECT_TRUE(s.IsLocked());
  // Four characters are read so that the terminator is checked along with the text. Lock(0) keeps
  // the present text and its size.
  EXPECT_EQ(std::wstring(chars, 4), std::wstring(L"abc\0", 4));
  EXPECT_EQ(s.Unlock(), S_OK);

  Wide cut(L"abc");
  cut.Lock(2);
  // The size given to Lock includes the terminator, so room for 2 characters leaves just one
  // letter of abc.
  EXPECT_EQ(Text(cut), L"a");

  Wide written(L"abc");
  wchar_t *room = written.Lock(10);
  std::wcscpy(room, L"xyz");
  // While locked, the length is found by looking for the zero character, so it is 3 although the
  // buffer holds 10.
  EXPECT_EQ(written.GetLength(), 3);
  written.Unlock();
  // The length of an unlocked string comes from its buffer's size: 3 means exactly 4 characters.
  EXPECT_EQ(written.GetLength(), 3);
  EXPECT_EQ(Text(written), L"xyz");
}

TEST(StringT, UnlockOfAnEmptiedBufferTakesTheEmptyBuffer) {
  Wide s(L"abc");
  // The text is emptied through the raw pointer, which the string cannot notice until Unlock
  // measures it again.
  s.Lock(0)[0] = L'\0';
  s.Unlock();
  EXPECT_TRUE(SharesEmptyBuffer(s));
}

TEST(StringT, BufferWrittenFullGetsItsTerminatorOnUnlock) {
  Narrow s("ab");
  // Room for exactly three characters, which the copy below fills completely, leaving no zero in
  // the buffer.
  char *chars = s.Lock(3);
  std::memcpy(chars, "xyz", 3);  // overwrites the terminator
  // The search for the terminator must stop at the end of the buffer; otherwise it would run into
  // foreign memory.
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(Text(Narrow(s)), "xyz");  // a copy reads no further than the buffer
  s.Unlock();
  EXPECT_EQ(Text(s), "xyz");
  // Unlock has to make room for a fourth character, as the three letters already fill the buffer.
  EXPECT_EQ(s.GetData()[3], '\0');
}

TEST(StringT, LockTwiceAndUnlockTwiceChangeNothing) {
  Wide s(L"abc");
  wchar_t *first = s.Lock(0);
  // A second Lock returns null instead of nesting, and the first pointer stays valid. Locks are
  // therefore not counted, and one Unlock ends the lock.
  EXPECT_EQ(s.Lock(0), nullptr);
  EXPECT_EQ(s.GetData(), first);
  EXPECT_EQ(s.Unlock(), S_OK);
  // Unlocking a string that is not locked reports 1 instead of S_OK and does nothing else.
  EXPECT_EQ(s.Unlock(), 1);
  EXPECT_EQ(Text(s), L"abc");
}

TEST(StringT, CopyOfALockedStringGetsItsOwnBuffer) {
  Wide locked(L"abc");
  wchar_t *chars = locked.Lock(16);
  const Wide copy(locked);
  // The holder of a locked buffer may write at any time, so a copy cannot share it.
  EXPECT_NE(copy.GetData(), chars);
  EXPECT_EQ(Text(copy), L"abc");
  EXPECT_FALSE(copy.IsLocked());
  EXPECT_TRUE(locked.IsLocked());
  EXPECT_EQ(locked.GetData(), chars);
  Wide assigned;
  assigned = locked;
  EXPECT_NE(assigned.GetData(), chars);
  // Writes through the pointer from Lock after both copies were made, which would show in them if
  // either shared the buffer.
  chars[0] = L'Z';
  EXPECT_EQ(Text(copy), L"abc");
  EXPECT_EQ(Text(assigned), L"abc");
}

TEST(StringT, LockOfASharedEmptyStringDoesNotWriteTheSharedBuffer) {
  Wide s;
  // An empty string starts on the buffer shared by all empty strings. Lock must move it to one of
  // its own, or abc would appear in each of them.
  wchar_t *chars = s.Lock(4);
  std::wcscpy(chars, L"abc");
  s.Unlock();
  EXPECT_EQ(Text(s), L"abc");
  EXPECT_TRUE(Wide::GetEmpty().IsEmpty());
  EXPECT_TRUE(Wide().IsEmpty());
}

TEST(StringT, LockTooLargeForTheBufferRaisesBadAllocAndChangesNothing) {
  Wide s(L"abc");
  // 0x40000000 characters of 4 bytes are 2^32 bytes, which wraps to 0 in a 32-bit size. The
  // request must fail rather than yield a tiny buffer.
  EXPECT_THROW(s.Lock(0x40000000u), std::bad_alloc);
  EXPECT_FALSE(s.IsLocked());
  EXPECT_EQ(Text(s), L"abc");
}

// A buffer that cannot make a private copy of itself.
class NoCopyBuffer final : public LBufferT<1, 0> {
 public:
  // Four bytes hold the three letters and the terminator, already the exact size of a string
  // buffer.
  NoCopyBuffer() : LBufferT(4, 0, false) { std::memcpy(GetData(), "abc", 4); }
  // Returning null stands for a failed private copy, the path that Lock must report.
  RCPtr<LIBuffer> CreateResizedCopy(uint32_t, uint32_t) const override { return nullptr; }
};

TEST(StringT, LockThatCannotCopyASharedBufferRaises) {
  // This pointer is kept for the whole test, so the buffer has two holders and Lock cannot simply
  // write to it.
  RCPtr<LIBuffer> buffer(new NoCopyBuffer);
  Narrow s(buffer);  // shares the buffer with the pointer above
  // Going on with the shared buffer would let one holder write into the other's text, so Lock
  // raises instead. The message is matched in full, line number included.
  EXPECT_EQ(CaughtText([&] { s.Lock(0); }),
            "Runtime Error : ZR::StringT<char,wchar_t>::Lock : "
            "ZRFramework/Utilities/Storage/StringT.h : Line 831");
  EXPECT_FALSE(s.IsLocked());
  EXPECT_EQ(Text(s), "abc");
}

// ---- Adopting a byte buffer ----

TEST(StringT, NarrowStringAdoptsAByteBufferUpToItsFirstZero) {
  using Bytes = LBufferT<1, 0>;
  // The bytes carry no terminator unless one is embedded, so the three rows need a buffer that
  // shrinks from 7 to 4, one that grows from 4 to 5, and one that grows from 0 to 1.
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {{std::string("abc\0xyz", 7), "abc"}, {"abcd", "abcd"}, {"", ""}};
  for (const Case &c : cases) {
    RCPtr<LIBuffer> buffer(new Bytes(static_cast<uint32_t>(c.bytes.size()), 0, false));
    if (!c.bytes.empty()) std::memcpy(buffer->GetData(), c.bytes.data(), c.bytes.size());
    // The constructor changes the buffer it is given: it is resized to the text plus a terminator,
    // and the caller's pointer sees that too.
    const Narrow s(buffer);
    EXPECT_EQ(Text(s), c.text);
    EXPECT_EQ(s.GetData(), buffer->GetData()) << "the buffer is shared, not copied";
    EXPECT_EQ(buffer->GetSize(), c.text.size() + 1) << "and made an exact string buffer";
    // One reference is held by the local pointer and one by the string.
    EXPECT_EQ(buffer->GetRefCount(), 2);
  }
  // Braces are needed here, since with parentheses this line would declare a function. A null
  // buffer pointer gives an empty string.
  Narrow none{RCPtr<LIBuffer>()};
  EXPECT_TRUE(none.IsEmpty());
}

TEST(StringT, NarrowStringCopiesAnUnshareableByteBuffer) {
  RCPtr<LIBuffer> buffer(new LBufferT<1, 0>(5, 0, false));
  std::memcpy(buffer->GetData(), "hello", 5);
  // The flag bars further holders, so the string must copy the bytes. The buffer keeps its single
  // reference and its size of 5, with no terminator added.
  buffer->SetUnshareable(true);
  const Narrow s(buffer);
  EXPECT_EQ(Text(s), "hello");
  EXPECT_NE(s.GetData(), buffer->GetData());
  EXPECT_EQ(buffer->GetRefCount(), 1);
  EXPECT_EQ(buffer->GetSize(), 5u);
}

// ---- Comparison ----

TEST(StringT, EqualityAndIsEqual) {
  EXPECT_TRUE(Wide(L"abc") == Wide(L"abc"));
  EXPECT_TRUE(Wide(L"abc") != Wide(L"abd"));
  EXPECT_TRUE(Wide(L"ab") != Wide(L"abc"));
  EXPECT_TRUE(Narrow("x") == Narrow("x"));
  // A null pointer compares like an empty text: equal to an empty string, unequal to any other.
  EXPECT_TRUE(Wide().IsEqual(nullptr));
  EXPECT_TRUE(Wide().IsEqual(L""));
  EXPECT_FALSE(Wide(L"a").IsEqual(nullptr));
  EXPECT_FALSE(Wide(L"a").IsEqual(L""));
  EXPECT_TRUE(Wide(L"a").IsEqual(L"a"));
  EXPECT_FALSE(Wide(L"a").IsEqual(L"A"));
}

TEST(StringT, LessThanIsOrdinalOverUnsignedCharacters) {
  // A text that is the beginning of another sorts before it. The values FFFF and 10000 are single
  // characters here and compare by number.
  struct Case {
    const wchar_t *a, *b;
    bool less;
  } cases[] = {{L"B", L"a", true},       {L"a", L"B", false},      {L"ab", L"abc", true},
               {L"abc", L"ab", false},   {L"abc", L"abc", false},  {L"", L"a", true},
               {L"\xFFFF", L"\x10000", true}, {L"z", L"\x00E9", true}};
  for (const Case &c : cases) {
    EXPECT_EQ(Wide(c.a) < Wide(c.b), c.less) << c.a << " < " << c.b;
  }
  // Bytes and wide characters with the top bit set compare as large unsigned values.
  EXPECT_TRUE(Narrow("a") < Narrow("\xC3\xA9"));
  // If wchar_t is signed, this value is negative, and a signed comparison would place it before
  // the letter a.
  const wchar_t high[] = {static_cast<wchar_t>(0x80000000u), 0};
  EXPECT_TRUE(Wide(L"a") < Wide(high));
  const Wide same(L"x");
  EXPECT_FALSE(same < same);
}

TEST(StringT, CompareWithAndWithoutCase) {
  // Case is ignored by folding A to Z to lower case. The underscore, 0x5F, lies between A, 0x41,
  // and a, 0x61, so it sorts after A with case but before it without. The accented pair differs
  // either way, since just ASCII letters are folded.
  struct Case {
    const wchar_t *a, *b;
    int sensitive;    // sign
    int insensitive;  // sign
  } cases[] = {{L"Abc", L"abc", -1, 0}, {L"abc", L"abc", 0, 0},   {L"_", L"a", -1, -1},
               {L"_", L"A", 1, -1},     {L"ab", L"ABC", 1, -1},   {L"\x00C9", L"\x00E9", -1, -1},
               {L"b", L"A", 1, 1}};
  // The comparison without case is checked by sign alone, while the one with case must return
  // exactly -1, 0 or 1.
  auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
  for (const Case &c : cases) {
    EXPECT_EQ(Wide(c.a).Compare(Wide(c.b), true), c.sensitive) << c.a << " / " << c.b;
    EXPECT_EQ(sign(Wide(c.a).Compare(Wide(c.b), false)), c.insensitive) << c.a << " / " << c.b;
  }
}

TEST(StringT, StartsWithAndEndsWith) {
  const Wide s(L"abcdef");
  // Texts longer than s, such as abcdefg, must be refused before any character beyond its end is
  // compared. An empty text matches at both ends.
  struct Case {
    const wchar_t *other;
    bool starts, ends;
  } cases[] = {{L"", true, true},        {L"abc", true, false},      {L"def", false, true},
               {L"abcdef", true, true},  {L"abcdefg", false, false}, {L"xabcdef", false, false},
               {L"bcd", false, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(s.StartsWith(Wide(c.other)), c.starts) << c.other;
    EXPECT_EQ(s.EndsWith(Wide(c.other)), c.ends) << c.other;
  }
  EXPECT_TRUE(Wide().StartsWith(Wide()));
  EXPECT_FALSE(Wide().EndsWith(Wide(L"a")));
}

TEST(StringT, FindGivesTheFirstOccurrence) {
  const Wide s(L"abcabc");
  EXPECT_EQ(s.Find(Wide(L"ca")), 2);
  EXPECT_EQ(s.Find(Wide(L"abc")), 0);
  EXPECT_EQ(s.Find(Wide(L"x")), -1);
  EXPECT_EQ(s.Find(Wide()), 0);
  EXPECT_EQ(Wide().Find(Wide(L"a")), -1);

  const Narrow n("abcabc");
  // A negative start counts from the end: -3 in a text of six means index 3. -100 is clamped to 0,
  // while 100 finds nothing. The empty text is found at index 6, the very end.
  struct Case {
    int32_t start;
    const char *what;
    int32_t found;
  } cases[] = {{0, "abc", 0}, {1, "abc", 3}, {4, "abc", -1}, {6, "", 6},
               {-3, "abc", 3}, {-2, "bc", 4}, {-100, "abc", 0}, {100, "a", -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(n.Find(Narrow(c.what), c.start), c.found) << c.start << " " << c.what;
  }
}

// ---- Editing ----

TEST(StringT, MidTakesCharactersFromStart) {
  const Wide s(L"abcdef");
  // A negative start counts from the end without clamping, and positions before the text use up
  // the count. Start -8 in a text of six is position -2, so a count of 3 covers -2, -1 and 0 and
  // gives a. Start -10 needs a count of 5 to reach the first letter.
  struct Case {
    int32_t start;
    uint32_t count;
    const wchar_t *result;
  } cases[] = {{-2, 5, L"ef"},       {-8, 3, L"a"},   {6, 1, L""},
               {1, 100, L"bcdef"},   {2, 3, L"cde"},  {0, 0xFFFFFFFFu, L"abcdef"},
               {3, 0xFFFFFFFFu, L"def"}, {-1, 1, L"f"}, {0, 0, L""},
               {-10, 3, L""},        {-10, 4, L""},   {-10, 5, L"a"},
               {-10, 0xFFFFFFFFu, L"abcdef"}, {7, 1, L""}};
  for (const Case &c : cases) {
    EXPECT_EQ(Text(s.Mid(c.start, c.count)), c.result) << c.start << ", " << c.count;
  }
  EXPECT_EQ(Text(s.MidToEnd(4)), L"ef");
  EXPECT_EQ(Text(s.MidToEnd(-2)), L"ef");
  EXPECT_EQ(Text(s.MidToEnd(0)), L"abcdef");
  // INT32_MIN has no positive counterpart in 32 bits, so the start must not simply be negated.
  EXPECT_EQ(Text(s.MidToEnd(INT32_MIN)), L"abcdef");
}

TEST(StringT, AppendGrowsAndKeepsALockedStringLocked) {
  Wide s(L"ab");
  s.Append(Wide(L"cd")).Append(Wide());
  EXPECT_EQ(Text(s), L"abcd");
  EXPECT_FALSE(s.IsLocked());
  // Source and target are the same object, so growing the buffer must not lose the characters
  // still to be copied.
  s += s;
  EXPECT_EQ(Text(s), L"abcdabcd");
  EXPECT_EQ(Text(Wide(L"x") + Wide(L"y") + L"z"), L"xyz");

  Wide locked;
  // Room for the terminator alone, so the first append already has to grow the locked buffer.
  locked.Lock(1);
  for (const wchar_t *piece : {L"one", L" ", L"two"}) locked.Append(Wide(piece));
  EXPECT_TRUE(locked.IsLocked());
  locked.Append(locked);
  EXPECT_EQ(Text(locked), L"one twoone two");
  locked.Unlock();
  // Two times the seven characters of the text, measured after Unlock has removed any spare room.
  EXPECT_EQ(locked.GetLength(), 14);
}

TEST(StringT, InsertPlacesTextBeforeTheIndex) {
  // An index equal to the length is allowed and appends, while anything beyond it returns
  // E_INVALIDARG and leaves the text alone. 0xFFFFFFFF shows that the index is not taken as -1.
  struct Case {
    uint32_t index;
    const wchar_t *other;
    ZRRESULT result;
    const wchar_t *after;
  } cases[] = {{3, L"x", S_OK, L"abcx"},  {4, L"x", E_INVALIDARG, L"abc"},
               {0, L"x", S_OK, L"xabc"},  {1, L"xy", S_OK, L"axybc"},
               {2, L"", S_OK, L"abc"},    {0xFFFFFFFFu, L"x", E_INVALIDARG, L"abc"}};
  for (const Case &c : cases) {
    Wide s(L"abc");
    EXPECT_EQ(s.InsertString(c.index, Wide(c.other)), c.result) << c.index;
    EXPECT_EQ(Text(s), c.after) << c.index;

    Wide t(L"abc");
    // Insert takes a raw pointer and a count, and kWholeText asks for everything up to the
    // terminator. It must match InsertString in result and text.
    EXPECT_EQ(t.Insert(c.index, c.other, Wide::kWholeText), c.result) << c.index;
    EXPECT_EQ(Text(t), c.after) << c.index;
  }
  Wide s(L"abc");
  EXPECT_EQ(s.Insert(1, L"xyz", 2), S_OK);
  EXPECT_EQ(Text(s), L"axybc");
  // A null text is accepted as nothing to insert even though the count is 5.
  EXPECT_EQ(s.Insert(0, nullptr, 5), S_OK);
  EXPECT_EQ(Text(s), L"axybc");

  Wide locked(L"ac");
  wchar_t *chars = locked.Lock(10);
  locked.InsertString(1, Wide(L"b"));
  EXPECT_TRUE(locked.IsLocked());
  // The extra letter fits in the room for 10, so the buffer, and with it the caller's pointer,
  // must stay the same.
  EXPECT_EQ(locked.GetData(), chars);
  EXPECT_EQ(Text(locked), L"abc");
}

TEST(StringT, RemoveOnlyInsideTheText) {
  // The range must lie wholly inside the text, or nothing is removed and the result is false. An
  // index equal to the length is refused even with a count of 0, yet a count of 0 inside the text
  // succeeds. With 1 and 0xFFFFFFFF the sum wraps to 0 in 32 bits, so a plain index plus count
  // check would let it through.
  struct Case {
    uint32_t index, count;
    bool removed;
    const wchar_t *after;
  } cases[] = {{1, 2, true, L"ad"},     {4, 0, false, L"abcd"},
               {2, 3, false, L"abcd"},  {0, 4, true, L""},
               {3, 1, true, L"abc"},    {1, 0xFFFFFFFFu, false, L"abcd"},
               {2, 0, true, L"abcd"}};
  for (const Case &c : cases) {
    Wide s(L"abcd");
    EXPECT_EQ(s.Remove(c.index, c.count), c.removed) << c.index << ", " << c.count;
    EXPECT_EQ(Text(s), c.after) << c.index << ", " << c.count;
  }
}

TEST(StringT, ClearKeepsALockedStringLocked) {
  Wide locked(L"abc");
  locked.Lock(0);
  // A locked string is emptied within its lock, whereas the normal one below moves to the shared
  // empty buffer.
  locked.Clear();
  EXPECT_TRUE(locked.IsLocked());
  EXPECT_TRUE(locked.IsEmpty());
  Wide normal(L"abc");
  normal.Clear();
  EXPECT_TRUE(SharesEmptyBuffer(normal));
}

TEST(StringT, CaseMappingChangesOnlyAsciiLetters) {
  // The inputs contain neighbours of the letter ranges, such as @, [, the backquote and {, to
  // catch range checks that are off by one. In the narrow text the bytes of a UTF-8 character must
  // pass through unchanged.
  EXPECT_EQ(Text(Wide(L"M\x00E4rz-9_z").ToUpper()), L"M\x00E4RZ-9_Z");
  EXPECT_EQ(Text(Wide(L"\x00C4PFEL@[Z]").ToLower()), L"\x00C4pfel@[z]");
  EXPECT_EQ(Text(Narrow("\xC3\xA4z{`a}").ToUpper()), "\xC3\xA4Z{`A}");
  EXPECT_TRUE(SharesEmptyBuffer(Wide().ToUpper()));
  const Wide source(L"abc");
  const Wide upper = source.ToUpper();
  EXPECT_EQ(Text(source), L"abc");
  EXPECT_FALSE(upper.IsLocked());
}

}  // namespace
}  // namespace ZR

// The XML skin storage: string-table and skins documents, the element rules and attribute
// readers, and the factory's fallback to it when no JSON descriptor loads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::W;
using String = StringT<wchar_t, char>;
using Attributes = XmlSkinStorageBackend::Attributes;

// The table IDs exercise the split at the bars: "|Xml App" is filed under the empty key with "Xml
// App" beside it, and "Xml App|mainControl|ignored" under "Xml App" with "mainControl", the third
// field dropped. The LCIDs cover hexadecimal, decimal and a bare "0x". The Application element
// renames a backend that was constructed under another name.
const char *const kStrings = R"(<?xml version="1.0" encoding="utf-8"?>
<Document>
  <Application Name="Xml App"/>
  <StringTable ID="|Xml App">
    <String ID="APP_TITLE"><Locale LCID="0x409">Xml</Locale><Locale LCID="1033"> title</Locale>
      <Locale LCID="7">Titel</Locale></String>
  </StringTable>
  <StringTable ID="Xml App|mainControl|ignored">
    <String ID="LABEL"><Locale LCID="9">Main</Locale></String>
  </StringTable>
  <StringTable ID="Sample.Root|ok">
    <String ID="LABEL"><Locale LCID="0x">Zero</Locale></String>
  </StringTable>
</Document>)";

// An ID without a bar is the whole key, so this table is found under "Framework". Finding it there
// shows that the second document of LoadStringTables was read too.
const char *const kFrameworkStrings = R"(<Root><StringTable ID="Framework"><String ID="F"><Locale LCID="9">f</Locale></String></StringTable></Root>)";

// Several elements are incomplete or odd on purpose, and the tests depend on it: HalfFade has no
// GradientEndY, the part Nothing has no ImageLocY and no colorizer, the look list has an index of
// 5 for 2 looks, and "ok" stands before "title" although its LayoutOrder is higher. The two
// spellings Knob.PNG and Knob.png must come out as one image name. Completing or tidying any of
// these removes a case.
const char *const kSkins = R"(<Skins>
  <Colorizers>
    <Colorizer Name="Red" ColorType="Solid" Color="FF0000"/>
    <Colorizer Name="Fade" ColorType="LinearGradient" Color="FF102030" GradientEndColor="FF405060"
               GradientStartX="0" GradientStartY="0" GradientEndX="0" GradientEndY="1"/>
    <Colorizer Name="HalfFade" ColorType="LinearGradient" Color="FF102030" GradientEndColor="FF405060"
               GradientStartX="0" GradientStartY="0" GradientEndX="0"/>
  </Colorizers>
  <Parts>
    <Part Name="Fill" Width="0x10" Height="16" ResizeType="Tile" ColorizerName="Fade"/>
    <Part Name="Image" Width="4" Height="4" ResizeType="Center" ImageFile="Knob.PNG" ImageLocX="1" ImageLocY="2"/>
    <Part Name="Nothing" Width="4" Height="4" ResizeType="Stretch" ImageFile="Knob.png" ImageLocX="1"/>
  </Parts>
  <Looks>
    <Look Name="XmlLook">
      <ClientPart Name="Fill" OffsetLeft="1" OffsetTop="1" OffsetRight="1" OffsetBottom="1"/>
      <NonClientParts Name="XmlFrame">
        <NonClientPart Name="Image" OffsetLeft="2" Width="0"/>
        <NonClientPart Name="Image" OffsetTop="0" Height="1"/>
      </NonClientParts>
      <TextProperties TextLeftRel="0" TextLeftAbs="2" TextRightRel="1" TextRightAbs="-2" TextHAlign="0.5"
                      TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5"
                      TextForegroundPart="Fill"/>
    </Look>
    <Look Name="Anonymous">
      <ClientPart Name="Image" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
      <NonClientParts Name="*starred"><NonClientPart Name="Fill"/></NonClientParts>
    </Look>
  </Looks>
  <LookLists>
    <LookList Name="Buttons" NumLooks="2"><Look Name="XmlLook" Index="1"/><Look Name="XmlLook" Index="5"/></LookList>
  </LookLists>
  <Skin Name="Default" FontName="Serif" FontSize="10" FontStyle="1">
    <SubControl Class="Sample.Root" Name="mainControl" LayoutOrder="0" TabStop="4" XSizeToControl="Self" XSizeAbs="300"
                FontName="Sans" FontSize="1.5" FontSizeIsRelative="True">
      <Skin Name="Default" LookList="Buttons"/>
      <SubControl Class="Sample.Button" Name="ok" LayoutOrder="2" TabStop="1" IsVisible="False" ClipToParent="False"
                  XPositionToControl="Active Window" YPositionToControl="title" YPositionRel="1" YPositionAbs="4"
                  XMinSizeToControl="Self" XMaxSizeToControl="title" TextOverflowXType="Wrap">
        <Skin Name="Default" LookList="Buttons"><Look Name="Anonymous" Index="0"/></Skin>
        <CreateParamList>
          <CreateParam ID="IS_RADIO" Type="Boolean">1</CreateParam>
          <CreateParam ID="SKIPPED" Type="Bool">1</CreateParam>
        </CreateParamList>
      </SubControl>
      <SubControl Class="Sample.Label" Name="title" LayoutOrder="1">
        <Skin Name="Default"/>
      </SubControl>
    </SubControl>
  </Skin>
</Skins>)";

// Gives each test a folder of its own with the three documents above, and a backend pointed at it.
// Nothing is loaded yet: a test calls LoadAll, or passes the folder to a factory instead and
// leaves mBackend aside.
class XmlBackendTest : public ::testing::Test {
 protected:
  // The files are written before the backend learns of the folder. The file names are those the
  // factory test relies on as well, since it passes on just the folder.
  void SetUp() override {
    mFolder.Write("StringTables.xml", kStrings);
    mFolder.Write("FrameworkStrings.xml", kFrameworkStrings);
    mFolder.Write("Skins.xml", kSkins);
    mBackend.SetFolder(mFolder.Folder());
  }

  // Loads the string tables first and stops at a negative result, so that GetLastError still tells
  // of the failure that came first. Otherwise the result is that of the skins, 0 when all went
  // well.
  ZRRESULT LoadAll() {
    const ZRRESULT strings = mBackend.LoadStringTables(JoinPath(mFolder.Folder(), L"StringTables.xml"),
                                                       JoinPath(mFolder.Folder(), L"FrameworkStrings.xml"));
    if (strings < 0) return strings;
    return mBackend.LoadSkins(JoinPath(mFolder.Folder(), L"Skins.xml"));
  }

  // Declared before the backend, so it is destroyed after it and the folder outlives its user.
  CTempSkinFolder mFolder{false};
  // The name differs from the "Xml App" of the string document, which lets a test see that the
  // Application element replaced it.
  XmlSkinStorageBackend mBackend{L"Constructed"};
};

// The parser hands a text on in pieces (a line, a reference, the text between them); the pieces of
// one language join whole, and a later element of the same id and language goes on from them.
TEST(XmlStringTableTextTest, TheTextsOfALanguageAreJoinedWholeFromTheirPieces) {
  // The text of A in language 9 comes from three elements: the first with an entity, a line break
  // and a character reference inside, then " four" after B has come between, then " five" from the
  // second document. The spaces at the start of the later pieces must survive for the joined text
  // to match.
  CTempSkinFolder folder(false);
  folder.Write("S.xml", "<D><StringTable ID='T'><String ID='A'><Locale LCID='9'>one &amp; two\nthree&#x263A;"
                        "</Locale><Locale LCID='7'>eins</Locale></String><String ID='B'><Locale LCID='9'>b"
                        "</Locale></String><String ID='A'><Locale LCID='9'> four</Locale></String>"
                        "<String ID=''><Locale LCID='9'>none</Locale></String></StringTable></D>");
  // The same table ID in the framework document continues the table of the first document; it
  // neither replaces it nor makes a second one.
  folder.Write("F.xml", "<D><StringTable ID='T'><String ID='A'><Locale LCID='9'> five</Locale></String>"
                        "</StringTable></D>");
  XmlSkinStorageBackend backend(L"X");
  backend.SetFolder(folder.Folder());
  ASSERT_EQ(backend.LoadStringTables(JoinPath(folder.Folder(), L"S.xml"), JoinPath(folder.Folder(), L"F.xml")), 0)
      << backend.GetLastError();
  // The map's value is a pair: the second field of the ID, and the table itself.
  const RCPtr<LStringTable> table = backend.GetStringTables().at(L"T").second;
  NamedMap entry;
  // Asserted, not just expected: the at() calls below throw when the language is missing from the
  // entry.
  ASSERT_TRUE(table->GetEntry(L"A", entry));
  EXPECT_EQ(W(entry.translations.at(9)), L"one & two\nthree\u263A four five");
  EXPECT_EQ(W(entry.translations.at(7)), L"eins");
  ASSERT_TRUE(table->GetEntry(L"B", entry));
  EXPECT_EQ(W(entry.translations.at(9)), L"b");
  // A String element with an empty ID leaves no entry behind, although its Locale held a text.
  EXPECT_FALSE(table->GetEntry(L"", entry));
}

TEST_F(XmlBackendTest, StringTablesJoinTheTextsOfALanguage) {
  ASSERT_EQ(LoadAll(), 0) << mBackend.GetLastError();
  EXPECT_EQ(W(mBackend.GetApplicationName()), L"Xml App");
  // Keyed by the first field of the table's ID; the second field is the first member of the pair.
  const XmlSkinStorageBackend::StringTables &tables = mBackend.GetStringTables();
  ASSERT_EQ(tables.count(L""), 1u);
  EXPECT_EQ(W(tables.at(L"").first), L"Xml App");
  NamedMap entry;
  ASSERT_TRUE(tables.at(L"").second->GetEntry(L"APP_TITLE", entry));
  // 0x409 and 1033 are one language; its two texts join.
  EXPECT_EQ(W(entry.translations.at(1033)), L"Xml title");
  EXPECT_EQ(W(entry.translations.at(7)), L"Titel");
  EXPECT_EQ(W(tables.at(L"Xml App").first), L"mainControl");
  ASSERT_TRUE(tables.at(L"Sample.Root").second->GetEntry(L"LABEL", entry));
  // "0x" without digits reads as language 0, and the text is kept under it, not refused.
  EXPECT_EQ(W(entry.translations.at(0)), L"Zero");
  EXPECT_EQ(tables.count(L"Framework"), 1u);
}

TEST_F(XmlBackendTest, SkinsDocumentsBuildControlsLooksAndParts) {
  ASSERT_EQ(LoadAll(), 0) << mBackend.GetLastError();
  // The one top-level Skin element becomes one control descriptor. The controls written inside it
  // hang from that descriptor's skin, which is why the checks below go through
  // GetSkin()->GetSubControls().
  ASSERT_EQ(mBackend.GetSkinControls().size(), 1u);
  const RCPtr<LControlDescriptor> &root = mBackend.GetSkinControls()[0];
  EXPECT_EQ(W(root->GetSkin()->GetSkinName()), L"Default");
  EXPECT_EQ(W(root->GetFontDescriptor()->GetFaceName()), L"Serif");
  EXPECT_EQ(root->GetFontDescriptor()->GetStyle(), 1);
  const RCPtr<LControlDescriptor> &main = *root->GetSkin()->GetSubControls().GetConstPtrAt(0);
  EXPECT_EQ(W(main->GetControlName()), L"mainControl");
  // A top-level control takes no tab stop from here.
  EXPECT_EQ(main->GetLayout()->tabStop, 0);
  // From XSizeAbs="300". The font below is the control's own, Sans, not the Serif of the Skin
  // element around it.
  EXPECT_EQ(main->GetLayout()->sizeX.absoluteOffset, 300.0);
  EXPECT_EQ(W(main->GetFontDescriptor()->GetFaceName()), L"Sans");
  EXPECT_TRUE(main->GetFontDescriptor()->IsSizeRelative());
  // Children sorted by layout order when their parent ends.
  const ControlDescriptorList &children = main->GetSkin()->GetSubControls();
  // The document has "ok" (LayoutOrder 2) before "title" (LayoutOrder 1), so finding "title" at
  // index 0 proves the sort.
  ASSERT_EQ(children.GetCount(), 2);
  EXPECT_EQ(W((*children.GetConstPtrAt(0))->GetControlName()), L"title");
  const RCPtr<LControlDescriptor> &ok = *children.GetConstPtrAt(1);
  const LLayoutDescriptor &layout = *ok->GetLayout();
  EXPECT_EQ(layout.tabStop, 1);
  EXPECT_FALSE(layout.visible);
  EXPECT_FALSE(layout.clip);
  // The control an axis is placed against decides its kind: "Active Window" means the client area,
  // while another control's name, here "title", means a sibling and is kept with the position.
  EXPECT_EQ(layout.positionX.kind, kPositionClient);
  EXPECT_EQ(layout.positionY.kind, kPositionSibling);
  EXPECT_EQ(W(layout.positionY.name), L"title");
  EXPECT_EQ(layout.positionY.absoluteOffset, 4.0);
  // The two limits read their control differently: "Self" sets no minimum, and the name of a
  // control sets a maximum.
  EXPECT_EQ(layout.minSizeX.kind, kLimitNone);
  EXPECT_EQ(layout.maxSizeX.kind, kLimitSet);
  EXPECT_EQ(ok->GetFontDescriptor()->GetXOverflow(), LFontDescriptor::kOverflowWrap);
  String value;
  EXPECT_TRUE(ok->GetCreateParams()->FindParam(L"IS_RADIO", value));
  EXPECT_EQ(W(value), L"1");
  // The type must be spelled "Boolean". A parameter of type "Bool" is dropped without failing the
  // load, as LoadAll returned 0.
  EXPECT_FALSE(ok->GetCreateParams()->FindParam(L"SKIPPED", value));

  // The named look list is shared; the entries inside an existing list's element are ignored,
  // and an index outside the list sets nothing.
  const RCPtr<LookList> &looks = ok->GetSkin()->GetLookList();
  // NumLooks fixes the length at 2. Index 1 is filled and index 5 falls outside. Slot 0 stays null
  // even though the Skin of "ok" holds a Look with Index 0, because that Skin names an existing
  // list.
  ASSERT_EQ(looks->GetCount(), 2);
  EXPECT_TRUE(looks->GetConstPtrAt(0)->IsNull());
  const LLookDescriptorBase &look = *(*looks->GetConstPtrAt(1))->GetBase();
  EXPECT_EQ(W(look.GetName()), L"XmlLook");
  // ClientPart gives all four offsets, and each docks one edge: 1 + 2 + 4 + 8 = 15. An offset of 0
  // would dock its edge as well; it is the attribute that counts.
  EXPECT_EQ(look.GetClientPart()->GetDocking().dockedEdges, 15);
  EXPECT_EQ(look.GetText()->GetPlacement().x.absoluteEnd, -2);
  const LNonClientList &frame = *look.GetNonClientList();
  EXPECT_EQ(W(frame.GetName()), L"XmlFrame");
  // The two parts are told apart by their docking, so the check holds in whichever order the list
  // keeps them. The part with OffsetTop has Height 1 and so a size of its own; the one with
  // OffsetLeft has Width 0, which counts as no width.
  for (int32_t i = 0; i < frame.GetParts().GetCount(); ++i) {
    const DockingInfo &docking = (*frame.GetParts().GetConstPtrAt(static_cast<uint32_t>(i)))->GetDocking();
    EXPECT_EQ(docking.hasWidth || docking.hasHeight, docking.dockedEdges == kDockTop);
  }
  // Parts: hexadecimal sizes, the colorizer kinds, lower-cased image names without a skin root.
  const LVisualPartDescriptor &fill = *look.GetClientPart()->GetPart();
  // Width was written "0x10", which is 16.
  EXPECT_EQ(fill.GetWidth(), 16);
  EXPECT_EQ(fill.GetResize(), kResizeTile);
  EXPECT_EQ(fill.GetColorizer()->GetType(), LColorizer::kLinearGradient);
  // Two parts name the file, as Knob.PNG and Knob.png. Lower-cased they are the same, so the list
  // holds one name.
  EXPECT_EQ(W(mBackend.GetImageNames().GetConstPtrAt(0)[0]), L"knob.png");
  EXPECT_EQ(mBackend.GetImageNames().GetCount(), 1);
  // Parts are looked up by name through a static call, not through the backend. "Nothing" has an
  // image file but only one of its two coordinates, and no colorizer to fall back on, so no part
  // is made of it.
  EXPECT_FALSE(LVisualPartDescriptor::FindByName(L"Image", false).IsNull());
  EXPECT_TRUE(LVisualPartDescriptor::FindByName(L"Nothing", false).IsNull());
  RCPtr<LColorizer> red;
  // Asks for the name with the values the document should have given: "FF0000" is red 1, green 0,
  // blue 0 and, for want of two more digits, alpha 0.
  LColorizer::CreateNamed(red, L"Red", ColorRGBA(1, 0, 0, 0), LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  EXPECT_FALSE(red.IsNull()) << "six digits leave alpha 0";
  // A gradient missing one of its five values is solid.
  RCPtr<LColorizer> halfFade;
  // HalfFade gives an end color, both start values and GradientEndX, four of the five. It is
  // therefore asked for as a solid color of its Color attribute alone, the end color left out.
  LColorizer::CreateNamed(halfFade, L"HalfFade", ColorRGBA(0xFF102030u),
                          LColorizer::kSolid, ColorRGBA(), 0, 0, 0, 0);
  EXPECT_FALSE(halfFade.IsNull());
  // A list named with "*" is the anonymous list of its parts.
  const RCPtr<LLookDescriptorBase> anonymous = LLookDescriptorBase::FindByName(L"Anonymous", false);
  ASSERT_FALSE(anonymous.IsNull());
  // The name still begins with "*" but is no longer the one written in the document, so code must
  // not look such a list up by its written name.
  EXPECT_EQ(anonymous->GetNonClientList()->GetName().GetData()[0], L'*');
  EXPECT_NE(W(anonymous->GetNonClientList()->GetName()), L"*starred");
}

TEST(XmlAttributeTest, NumbersAreReadAsTheirAttributesAsk) {
  // The readers are static and take a plain list of attributes, so they can be tested without a
  // document.
  const Attributes attributes = {{L"Hex", L"0x10"},   {L"Long", L"0x12345"}, {L"Upper", L"0X10"},
                                 {L"Dec", L"-12ab"},  {L"Real", L"2.5e1"},   {L"True", L"True"},
                                 {L"Lower", L"true"}, {L"Empty", L"0x"}};
  // Only a lower-case "0x" starts a hexadecimal number, and at most four digits of it are read:
  // "0x12345" gives 0x1234. "0X10" is read as decimal and stops at the X, giving 0; "-12ab" stops
  // at the a, giving -12.
  const struct {
    const wchar_t *name;
    int32_t value;
  } integers[] = {{L"Hex", 16}, {L"Long", 0x1234}, {L"Upper", 0}, {L"Dec", -12}, {L"Empty", 0}};
  for (const auto &c : integers) {
    // A start value that no case expects, so a reader that returned true without writing would be
    // noticed.
    int32_t value = -99;
    EXPECT_TRUE(XmlSkinStorageBackend::GetIntAttribute(attributes, c.name, value));
    EXPECT_EQ(value, c.value) << W(String(c.name));
  }
  // The decimal reader knows no prefix: of "0x10" it takes the 0 and stops at the x, where
  // GetIntAttribute gives 16.
  int32_t decimal = 0;
  EXPECT_TRUE(XmlSkinStorageBackend::GetDecimalAttribute(attributes, L"Hex", decimal));
  EXPECT_EQ(decimal, 0);
  float real = 0;
  EXPECT_TRUE(XmlSkinStorageBackend::GetRealAttribute(attributes, L"Real", real));
  EXPECT_EQ(real, 25.0f);
  bool flag = false;
  EXPECT_TRUE(XmlSkinStorageBackend::GetBoolAttribute(attributes, L"True", flag));
  EXPECT_TRUE(flag);
  // The result tells that the attribute is there, not that it is true. The value itself must be
  // "True" exactly; "true" reads as false and overwrites the flag.
  EXPECT_TRUE(XmlSkinStorageBackend::GetBoolAttribute(attributes, L"Lower", flag));
  EXPECT_FALSE(flag);
  // A missing attribute returns false and leaves the variable alone, so a caller can put its
  // default there beforehand.
  int32_t untouched = 5;
  EXPECT_FALSE(XmlSkinStorageBackend::GetIntAttribute(attributes, L"Absent", untouched));
  EXPECT_EQ(untouched, 5);
}

TEST(XmlDocumentTest, BrokenDocumentsFailTheParse) {
  // The error is searched for as a part of the message. The first case spells out function, file
  // and source position as well, so its text has to follow when the code that raises it moves.
  struct Case {
    const char *document;
    const char *error;
  } const cases[] = {
      {"<Skins><Skin Name='S'><SubControl Name='x'/></Skin></Skins>",
       "Runtime Error : Bad Subcontrol Element : ZR::XmlSkinStorageBackend::XMLStartElement : "
       "ZRFramework/ControlBase/XMLSkinStorageBackend.cpp : Line 654"},
      {"<Skins><SubControl Class='C' Name='x'/></Skins>", "Subcontrol Outside A Skin"},
      {"<!DOCTYPE d [<!ENTITY a 'aaaa'>]><Skins>&a;</Skins>", "a skin document has no document type declaration"},
      {"<Skins><Skin Name='S'></Skins>", "mismatched tag"},
  };
  // A new backend for each case, so an error left by one document cannot satisfy the next.
  for (const Case &c : cases) {
    XmlSkinStorageBackend backend(L"App");
    EXPECT_EQ(backend.Parse(c.document, 0), E_FAIL) << c.document;
    EXPECT_NE(backend.GetLastError().find(c.error), std::string::npos) << backend.GetLastError();
  }
  // The root element carries nothing, whatever its name.
  XmlSkinStorageBackend backend(L"App");
  // In kStrings the same element stands below the root and does rename the application; here it is
  // the root itself, so the name stays as constructed.
  EXPECT_EQ(backend.Parse("<Application Name='Other'/>", 0), 0);
  EXPECT_EQ(W(backend.GetApplicationName()), L"App");
}

TEST(XmlDocumentTest, FoldersAndPathsOfTheXmlStorage) {
  XmlSkinStorageBackend backend(L"App");
  // "::" stands for the program's resources and is kept as it is, with no separator added, so a
  // name follows it directly. An ordinary folder such as "/skins" gets its closing slash.
  backend.SetFolder(L"::");
  EXPECT_EQ(W(backend.GetFolder()), L"::");
  EXPECT_EQ(W(backend.ResolvePath(L"KNOB_PNG")), L"::KNOB_PNG");
  backend.SetFolder(L"/skins");
  EXPECT_EQ(W(backend.GetFolder()), L"/skins/");
  EXPECT_EQ(W(backend.ResolvePath(L"a.png")), L"/skins/a.png");
  // A path that climbs out of the folder resolves to an empty one, which a caller has to check
  // for.
  EXPECT_TRUE(backend.ResolvePath(L"../a.png").IsEmpty());
  // The program's resources hold no XML documents.
  backend.SetFolder(L"::");
  EXPECT_LT(backend.LoadStringTables(L"::APP_STRINGS", L"::FRAMEWORK_STRINGS"), 0);
  EXPECT_LT(backend.LoadSkins(L"::APP_SKINS"), 0);
}

TEST_F(XmlBackendTest, TheFactoryFallsBackOnTheXmlStorage) {
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Constructed");
  // The folder holds the XML documents alone, so the load can succeed only through the fallback;
  // the storage kind below confirms it.
  ASSERT_EQ(factory->LoadApplicationDescriptor(mFolder.Folder(), 9), 0);
  EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kStorageXml);
  EXPECT_EQ(factory->GetAppSkinCount(), 1);
  const RCPtr<LControlDescriptor> &main = factory->FindDescriptor(L"mainControl", nullptr);
  ASSERT_FALSE(main.IsNull());
  RCPtr<LStringTable> strings;
  factory->GetCurrentStringTable(strings);
  ASSERT_FALSE(strings.IsNull());
  String title;
  EXPECT_TRUE(strings->GetString(L"APP_TITLE", title));
  EXPECT_EQ(strings->GetSecondLanguage(), 9u);
  // The control table of (application, control name) reaches the top-level control.
  ASSERT_FALSE(main->GetStringTable().IsNull());
  // The table is filed under "Xml App", while the factory was created as "Constructed". The label
  // is found only because the name from the document is the one used for the lookup.
  EXPECT_TRUE(main->GetStringTable()->GetString(L"LABEL", title));
  EXPECT_EQ(W(title), L"Main");
  StringArrayT<wchar_t, char> images;
  factory->GetImageNames(images);
  // One name for the two spellings, as in the backend's own list.
  EXPECT_EQ(images.GetCount(), 1);
}

// A skin document needs no document type, and the attribute defaults one declares would be
// applied to every element uncounted: a declaration ends the parse before any element, naming
// the document, whichever document it is in.
TEST(XmlDoctypeTest, ADocumentTypeDeclarationIsRefusedNamingTheDocument) {
  // Declares two defaults for Skin. A parser that applied them would add A and B to each Skin
  // element although the document's text never has them there.
  const std::string defaults = "<!DOCTYPE Skins [<!ATTLIST Skin A CDATA 'a' B CDATA 'b'>]>";
  const std::string skins = "<Skins><Skin Name='Default'/></Skins>";
  const std::string strings = "<D><StringTable ID='T'><String ID='A'><Locale LCID='9'>a</Locale></String></StringTable></D>";
  struct Case {
    const char *what;
    std::string stringTables;
    std::string skins;
    const char *refused;  // the file named, or null when both load
  };
  // The refusal does not depend on what the declaration holds: one case has no internal subset at
  // all, and another names an external file that is never written to the folder.
  const Case cases[] = {
      {"NoDeclaration", strings, skins, nullptr},
      {"AttributeDefaultsInTheSkins", strings, defaults + skins, "Skins.xml"},
      {"ADeclarationWithoutAnInternalSubset", strings, "<!DOCTYPE Skins>" + skins, "Skins.xml"},
      {"TheStringTables", "<!DOCTYPE D SYSTEM 'd.dtd'>" + strings, skins, "S.xml"},
  };
  for (const Case &c : cases) {
    CTempSkinFolder folder(false);
    folder.Write("S.xml", c.stringTables);
    folder.Write("F.xml", "<D/>");
    folder.Write("Skins.xml", c.skins);
    XmlSkinStorageBackend backend(L"X");
    backend.SetFolder(folder.Folder());
    // Called once before both documents, which makes them one load.
    backend.StartLoad();
    const ZRRESULT strings = backend.LoadStringTables(JoinPath(folder.Folder(), L"S.xml"), JoinPath(folder.Folder(), L"F.xml"));
    // Copied at once, because the skins are loaded next whatever came of the strings, and that
    // call can replace the message.
    const std::string stringsError = backend.GetLastError();
    const ZRRESULT loaded = backend.LoadSkins(JoinPath(folder.Folder(), L"Skins.xml"));
    const std::string refusal = "a skin document has no document type declaration: ";
    if (c.refused == nullptr) {
      EXPECT_EQ(strings, 0) << c.what << stringsError;
      EXPECT_EQ(loaded, 0) << c.what << backend.GetLastError();
      EXPECT_EQ(backend.GetSkinControls().size(), 1u) << c.what;
    } else if (std::string(c.refused) == "Skins.xml") {
      EXPECT_EQ(loaded, E_FAIL) << c.what;
      // Compared whole: the message must end with the full path of the refused document, not just
      // its file name.
      EXPECT_EQ(backend.GetLastError(), refusal + (folder / "Skins.xml")) << c.what;
      EXPECT_TRUE(backend.GetSkinControls().empty()) << c.what;
    } else {
      EXPECT_EQ(strings, E_FAIL) << c.what;
      EXPECT_EQ(stringsError, refusal + (folder / c.refused)) << c.what;
      // F.xml has no tables, and S.xml was stopped before its first element, so the map must be
      // empty.
      EXPECT_TRUE(backend.GetStringTables().empty()) << c.what;
    }
  }
}

// The string tables and the skins of one load count against one set of bounds, every byte of
// them: each of these documents is within the text alone, not with the other. The factory starts
// each load of its own afresh.
TEST(XmlLoadBoundsTest, TheStringTablesAndTheSkinsOfALoadShareItsText) {
  // Two halves of padding reach the bound, and the tags around them carry the sum over it. Either
  // document alone is half the bound and a few bytes.
  const std::string half(kMaxSkinTreeTextBytes / 2, ' ');
  CTempSkinFolder folder(false);
  folder.Write("StringTables.xml", "<D>" + half + "</D>");
  folder.Write("FrameworkStrings.xml", "<D/>");
  folder.Write("Skins.xml", "<Skins><Skin Name='Default'/>" + half + "</Skins>");
  XmlSkinStorageBackend backend(L"X");
  backend.SetFolder(folder.Folder());
  backend.StartLoad();
  ASSERT_EQ(backend.LoadStringTables(JoinPath(folder.Folder(), L"StringTables.xml"),
                                     JoinPath(folder.Folder(), L"FrameworkStrings.xml")),
            0)
      << backend.GetLastError();
  // This document adds its bytes to those of the string tables loaded since StartLoad, so it is
  // the one that crosses the bound and the one the message names.
  EXPECT_EQ(backend.LoadSkins(JoinPath(folder.Folder(), L"Skins.xml")), E_FAIL);
  EXPECT_EQ(backend.GetLastError(), "the skin tree holds more than " + std::to_string(kMaxSkinTreeTextBytes) +
                                        " bytes of text: " + (folder / "Skins.xml"));
  // The same file passes once the count starts again, which shows that the sum was refused and not
  // the document.
  backend.StartLoad();
  EXPECT_EQ(backend.LoadSkins(JoinPath(folder.Folder(), L"Skins.xml")), 0) << backend.GetLastError();

  // Two loads of a tree of 0.6 of the bound through the factory.
  CTempSkinFolder tree(false);
  tree.Write("StringTables.xml", "<D/>");
  tree.Write("FrameworkStrings.xml", "<D/>");
  // Divided before it is multiplied, which keeps the product below the bound. Two such loads make
  // 1.2 times the bound.
  tree.Write("Skins.xml", "<Skins><Skin Name='Default'/>" + std::string(kMaxSkinTreeTextBytes / 10 * 6, ' ') + "</Skins>");
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Constructed");
  ASSERT_EQ(factory->LoadApplicationDescriptor(tree.Folder(), 9), 0);
  // The same factory again: without a fresh count for each load, this second one would go over.
  EXPECT_EQ(factory->LoadApplicationDescriptor(tree.Folder(), 9), 0);
  EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kStorageXml);
}

// A string table filed for the children of one name gives each of them, however many there are,
// and the application's table each skin, a table object of its own over one set of entries:
// each holder changes its own table in place, and only what it changes is copied.
TEST(XmlStringTableShareTest, EachHolderOfALoadOwnsATableOverTheSharedEntries) {
  CTempSkinFolder folder(false);
  // The first table belongs to the application and goes to the skins; the second is for the
  // controls named "child" of that application.
  folder.Write("StringTables.xml", R"(<D><Application Name="Xml App"/>
    <StringTable ID="|Xml App"><String ID="TITLE"><Locale LCID="9">Title</Locale></String></StringTable>
    <StringTable ID="Xml App|child"><String ID="LABEL"><Locale LCID="9">Child</Locale></String></StringTable></D>)");
  folder.Write("FrameworkStrings.xml", "<D/>");
  std::string children;
  // All 200 have the same name, so the one table filed for "child" serves them all. Written into
  // both skins they make the 400 holders counted below.
  for (int i = 0; i < 200; ++i) children += R"(<SubControl Class="Sample.Label" Name="child"><Skin Name="Default"/></SubControl>)";
  folder.Write("Skins.xml", "<Skins><Skin Name='A'>" + children + "</Skin><Skin Name='B'>" + children + "</Skin></Skins>");
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Constructed");
  ASSERT_EQ(factory->LoadApplicationDescriptor(folder.Folder(), 9), 0);
  ASSERT_EQ(factory->GetStorageKind(), LControlFactory::kStorageXml);
  // Kept to the end of the test: the vectors below hold plain pointers, which own nothing and need
  // the descriptor's tables alive.
  RCPtr<LApplicationDescriptor> descriptor;
  factory->GetApplicationDescriptor(descriptor);
  const LApplicationDescriptor::AppSkins &skins = descriptor->GetAppSkins();
  ASSERT_EQ(skins.GetCount(), 2);
  std::vector<LStringTable *> childTables;
  std::vector<LStringTable *> skinTables;
  // Children are collected skin by skin, so 0 to 199 belong to skin A and 200 to 399 to skin B.
  for (int32_t s = 0; s < skins.GetCount(); ++s) {
    const RCPtr<LAppSkin> &skin = *skins.GetConstPtrAt(static_cast<uint32_t>(s));
    skinTables.push_back(skin->GetStringTable().Get());
    const LAppSkin::Descriptors &tops = skin->GetDescriptors();
    for (int32_t i = 0; i < tops.GetCount(); ++i) childTables.push_back((*tops.GetConstPtrAt(static_cast<uint32_t>(i)))->GetStringTable().Get());
  }
  ASSERT_EQ(childTables.size(), 400u);
  ASSERT_EQ(skinTables.size(), 2u);
  for (const std::vector<LStringTable *> *tables : {&childTables, &skinTables}) {
    ASSERT_NE(tables->front(), nullptr);
    // A set drops repeated pointers, so equal sizes mean that no two holders have the same table
    // object.
    EXPECT_EQ(std::set<LStringTable *>(tables->begin(), tables->end()).size(), tables->size());
    for (LStringTable *table : *tables) {
      ASSERT_NE(table, nullptr);
      // Compares addresses, not contents: equal entries in separate copies would fail here.
      EXPECT_EQ(&table->GetEntries(), &tables->front()->GetEntries());
      EXPECT_EQ(table->GetCurrentLanguage(), static_cast<uint32_t>(factory->GetCurrentLanguage()));
      EXPECT_EQ(table->GetSecondLanguage(), kStringTableEnglish);
    }
  }
  String text;
  EXPECT_TRUE(childTables[0]->GetString(L"LABEL", text));
  EXPECT_EQ(ToUtf8(text), "Child");

  // A change of one holder's table is its own.
  NamedMap entry;
  // The entry has a text for language 9 alone and replaces what the changed holder saw under that
  // ID.
  entry.translations[9] = L"Changed";
  ASSERT_EQ(childTables[1]->SetEntry(L"LABEL", entry), 1);
  ASSERT_EQ(skinTables[1]->SetEntry(L"TITLE", entry), 1);
  EXPECT_TRUE(childTables[0]->GetString(L"LABEL", text));
  EXPECT_EQ(ToUtf8(text), "Child");
  // The last child of skin B and the first of skin A still share one set, so the change to child 1
  // copied the entries for that holder and left the others together.
  EXPECT_EQ(&childTables[399]->GetEntries(), &childTables[0]->GetEntries());
  EXPECT_TRUE(skinTables[0]->GetString(L"TITLE", text));
  EXPECT_EQ(ToUtf8(text), "Title");
}

}  // namespace
}  // namespace ZR

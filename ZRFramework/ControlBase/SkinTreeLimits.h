#pragma once
// How far a skin tree read from a skin folder may reach. A skin folder is outside input: a tree
// nested deeper than the program's recursive walks can follow, one whose control skins expand to
// more look entries or descriptors than memory holds, or one whose documents hold more than their
// parse can keep, is refused with an error naming its document, instead of ending the program.
// The bounds lie far above any real skin: the built-in descriptor nests its control skins 9
// deep, the editors' skin 20; each expands to under 15,000 look entries; the built-in descriptor
// makes 651 descriptors, the editors' skin 826.
//
// Each bound counts one load: the application document with every application skin document
// and control document it names, the editors' skin among them.
#include <cstddef>
#include <cstdint>

namespace ZR {

// Control skins (or XML "SubControl" elements) nested in one another, the top one counting 1.
inline constexpr size_t kMaxSkinNestingDepth = 256;
// The look-list entries one load makes: those read, and the copies each sub-control's skin
// takes of its control skin's list.
inline constexpr size_t kMaxSkinTreeLookEntries = 250000;
// The control and skin descriptors one load makes: a sub-control is a control descriptor and
// (mostly) a copy of its skin, a control skin one skin descriptor. A sub-control whose skin has
// no looks costs nothing against the look entries, but its descriptors take memory and time to
// make and to release all the same.
inline constexpr size_t kMaxSkinTreeDescriptors = 25000;

// What parsing the documents of one load may hold, whatever they hold it in: string tables,
// colorizers, parts, create parameters and members the reading passes over cost memory and time
// as descriptors do, and each document is parsed whole before it is read. A value is each JSON
// array, object, member name, string, number, true, false and null, or each XML element and
// attribute. The text is every byte of the documents the load reads, white space, punctuation
// and markup included (a parse costs what its document's size does): a document past what the
// load may still parse is refused before it is read.
//
// The heaviest load a tree makes within the bounds above, a 9.5 MB descriptor of 25,000
// descriptors and 237,519 look entries, holds 1.19 million values in its 9.5 MB; the
// built-in descriptor holds 46,000 values in 0.6 MB, the editors' skin as much again.
// A value costs up to 100 bytes while its document is parsed (an empty object in an array, the
// most), so 4 million cost about 400 MB at most; the text costs its bytes there and four bytes a
// character in the wide texts read from it, so 24 MB cost about 100 MB.
inline constexpr size_t kMaxSkinTreeValues = 4000000;
inline constexpr size_t kMaxSkinTreeTextBytes = 24000000;

// The pixels of the images one load names, each file counted once however many parts cut from
// it: an image is decoded when a part is first drawn, and its pixels stay while the bitmap cache
// shares it, four bytes each. A one-bit image of 8192 x 8192 pixels takes 8 KB of file and 256 MB
// decoded, so the files' bytes bound nothing here. The load checks each image by its header and
// counts its size; past the bound it is refused naming the file, before any image is decoded.
// The built-in descriptor's 21 images hold 1,559,213 pixels (6 MB decoded), the editors' skin
// names none; the bound lies twenty times above them, as the other bounds lie above what the
// built-in descriptor needs: 32 million pixels, 128 MB decoded.
// The same bound holds the bitmaps the tree's parts make of their own when first drawn, each part
// once: a recoloured copy of its image's (or mask's) cut-out, or a gradient's fill of the part's
// size. The built-in descriptor's parts make 5,038 such pixels.
inline constexpr size_t kMaxSkinTreeImagePixels = 32000000;

// The characters of one text of a load: a string-table entry's text in one language, or its
// help text. A label lays its text out whole, and the texts a window's controls may lay out are
// in its weight (kMaxCreationWeight), so a text longer than a window may show alone would only
// be refused later, when its window is made, after its load had held it. The bound is half of
// the 100,000 characters one window may lay out, generous for prose (a licence, a page of help or
// of notes); the built-in descriptor's longest text has 132 characters, the editors' skin's 72.
inline constexpr size_t kMaxSkinTreeTextCharacters = 50000;

// The distinct fonts one load names: a font descriptor that sets a face, a size or a style names
// the font of what it sets (faces compared without regard to case, sizes at the precision fonts
// are drawn at, a relative size apart from an absolute one). Each font a window's labels ask for
// is a font the text libraries make, and what they keep of each grows with the fonts made before:
// labels of 1,000 distinct sizes took 2.6 s of processor time to a window's first paint, of 3,000
// 11.6 s, of 9,000 more than a minute. The built-in descriptor and the editors' skin name 5
// fonts together; the bound lies twenty times above them. A window asks for no more fonts than a
// load may name (LControlDescriptor's creation fonts), whatever sizes its controls inherit and
// scale.
inline constexpr size_t kMaxSkinTreeFonts = 100;
// What the buffers made from one tree may hold at once, the load's and drawing's together
// (PixelBudget.h): the load's images and parts within kMaxSkinTreeImagePixels, drawing's
// premultiplied copy of each (as many again at most), and as many again for the surfaces drawing
// prepares for their destinations and keeps. 96 million pixels, 384 MB.
inline constexpr size_t kMaxSkinTreePixels = 3 * kMaxSkinTreeImagePixels;

// The controls under one top-level control, however they are made: with it, as children made on
// demand (DEFER_CREATE) later or while another control is being made, or by a descriptor applied
// again; the controls that leave it no longer count. A control is made for each path through a
// descriptor's tree, and the copies of a control skin share its sub-controls, so the paths of a
// tree can double with each level of skins holding two children of the next skin, while its
// descriptors only add up; a creation that would pass the bound is refused before any of its
// controls is made. The largest tree the program makes, the control editor's window, has 1,471
// controls when it opens and under 1,700 with the pages it makes on demand.
inline constexpr size_t kMaxControlsFromOneDescriptor = 10000;

// The weight of the controls under one top-level control, counted as the controls are: each
// control weighs 1 and the entries its descriptor gives it to go through or to hold (its skin's
// sub-control entries, those made on demand too, its look entries, the non-client parts of its
// looks, its string-table entries), and two for each character its labels may lay out, the
// longest text of each string-table entry (LControlDescriptor::kCharacterWeight). A skin may list
// thousands of entries made on demand, or looks, or long texts, under each of a few thousand
// controls: within the bound of controls they would take time and memory growing with the
// product. The heaviest window of the built-in descriptor, the main window, has 490 controls
// weighing 21,899, its children made on demand included: 9,953 without the 5,973 characters of
// its texts. The bound lies twenty times above that, as the bound of controls lies above its 490
// controls, and takes seventeen times its characters. The control editor's window of the
// editors' skin weighs 36,613 (1,471 controls, 2,241 characters).
inline constexpr size_t kMaxCreationWeight = 200000;

// The weight of the top-level controls of one load together, as their creations make them at
// once: each window keeps within kMaxCreationWeight, but a tree may list thousands of windows
// sharing one heavy tree of skins, which the descriptor lint and the cost check make one after
// the other, and the program as its dialogs open. The descriptors' weights are known without
// making a control, so a tree past the bound is refused at load. The windows of the built-in
// descriptor and the editors' skin weigh 87,244 together (57,504 without their texts'
// characters); the bound lies fourteen times above them, and holds six windows at the bound of
// one.
inline constexpr size_t kMaxSkinTreeWindowsWeight = 1200000;

// The largest side a window takes: the renderer draws a window into one surface, and the cairo
// renderer's largest (its render context's GetMaximumSurfaceSize) is 4096 x 4096.
inline constexpr int32_t kLargestWindowSide = 4096;

// What the controls of one window paint, as a multiple of the window's own area, at the largest
// size the window can take (LargestWindowSize in WindowPainting.h: a window the user may resize at
// its maximum size or kLargestWindowSide a side, one of a fixed size at its own): each part of a
// control's heaviest look that shows a colour or an image covers what drawing lets through of it
// (the control's rectangle within its parent's client area, or within the window for an
// unclipped control), for every control made with the window or on demand below it, shown or
// hidden. A window past it is refused at load, naming its document; one whose size its content
// sets, when it is made and laid out. A full repaint costs what a window paints: a layer of a
// half-transparent image stretched over a window of 4096 x 4096 (the kind of part that costs most
// to draw) took 11 to 18 ms, twenty of them 0.22 to 0.35 s, within the program's goal of a second
// for a full repaint (fuzz/skin_tree_cost.cpp holds each window to it). The built-in main window
// paints 7.9 times its area (its five editors laid over one another, with their hidden colour
// views, all count), the built-in dialogs and the editors' windows 1.0 to 1.4 times at their
// largest (1.2 to 5.6 times at the sizes they open at, the control editor's window the most; the
// global settings dialog, sized by its content, 1.5 times as it is laid out). The bound lies two
// and a half times above the main window, for skins that lay more over their windows, and a
// repaint at it stays within a third of the goal.
inline constexpr uint64_t kMaxWindowPaintedAreas = 20;

}  // namespace ZR

/*
 * Builds the demonstration messages once, as inline constants shared by every file that includes
 * this header. Most of them are put together by step(). Sunken, Aura and Gradient share the
 * opening select-text and font steps. Girl and Seascape have their own openings and undo names.
 * Messages that have no source lines, or that break their lines another way, are written out as
 * single literals. The W, H and CloudWidth values written into the lines only appear in the text
 * shown to the user.
 */
#pragma once
// Every message of the step-by-step demonstrations, as the user reads it: the step, an empty
// line, then the imaging kit's lines that do it (some messages join their lines differently).
#include <QString>
#include <QStringList>

namespace quendra::imaging::stepdemos::texts {

// The step line, an empty line, then each source line on a line of its own.
inline QString step(const QString& what, const QStringList& source)
{
    // The "\n\n" makes the empty line. join puts a single '\n' between source lines and none after
    // the last, so step("A", {"x", "y"}) gives "A\n\nx\ny". An empty list leaves the message
    // ending in the two line breaks.
    return what + QStringLiteral("\n\n") + source.join(QLatin1Char('\n'));
}

inline const QString Done = QStringLiteral("Done!");

// The three text demonstrations begin alike.
inline const QString SelectTextStep = QStringLiteral("STEP 1: Select the text.");
inline const QString SelectTextPrompt = QStringLiteral("Select you text.");
inline const QString SelectTextDefault = QStringLiteral("Imaging");
inline const QString SelectFontStep = QStringLiteral("STEP 2: Select the Font.");
inline const QString PresetFont = QStringLiteral("Times New Roman");
// Kept as a constexpr int, unlike the strings, so it can be used wherever a constant expression is
// needed.
constexpr int kPresetFontSize = 150;

// "Sunken Text"
inline const QString SunkenIntro = QStringLiteral("This demo will draw some text that looks sunken.");
// The canvas is 20 pixels wider and taller than the measured text. Step 4 draws the text at (10,
// 10), so it has a 10-pixel margin on every side.
inline const QString SunkenStep3 = step(QStringLiteral("STEP 3: Calculate size of text and create a bitmap that can hold it."),
    {QStringLiteral("Imaging.Draw.CalcTextSize Text, W, H"),
     QStringLiteral("Imaging.Import.FromNew W+20, H+20, Imaging.support.ColorRGB(72, 104, 134, 0), imitRGBWithAlphaChannel_32")});
inline const QString SunkenStep4 = step(QStringLiteral("STEP 4: Draw the text."),
    {QStringLiteral("Imaging.Draw.Antialias = 10"), QStringLiteral("Imaging.Draw.Text 10, 10, Text")});
// ReplaceAlpha is fed the alpha itself, which the step names as inverting it.
inline const QString SunkenStep5 = step(QStringLiteral("STEP 5: Invert the alpha."), {QStringLiteral("Imaging.Channels.ReplaceAlpha Alpha")});
// The five empty arguments before False are shown exactly as written, commas included.
inline const QString SunkenStep6 = step(QStringLiteral("STEP 6: Add a drop shadow without increasing the canvas."),
    {QStringLiteral("Imaging.Effects.DropShadow , , , , , False")});
inline const QString SunkenStep8 = step(QStringLiteral("STEP 8: Now, for fun, let's add an Unsharp Mask."),
    {QStringLiteral("Imaging.Filters.UnsharpMask 8, 5, 2.6")});
inline const QString SunkenStep9 = step(QStringLiteral("STEP 9: And finally, let's flatten the alpha onto white."),
    {QStringLiteral("Imaging.Channels.FlattenAlpha Imaging.Support.Color(vbWhite)")});

// "Aura Text"
inline const QString AuraIntro = QStringLiteral(
    "This demo will draw some text that looks like it has an aura (or light shining from behind it).");
// Here the margin is 40 in each direction. Steps 4 and 8 both draw at (20, 20), so the text sits
// 20 pixels in from every edge on a black, fully opaque canvas.
inline const QString AuraStep3 = step(QStringLiteral("STEP 3: Calculate size of text and create a bitmap that can hold it."),
    {QStringLiteral("Imaging.Draw.CalcTextSize Text, W, H"),
     QStringLiteral("Imaging.Import.FromNew W+40, H+40, Imaging.Support.Color(vbBlack, 255), imitRGBWithAlphaChannel_32")});
inline const QString AuraStep4 = step(QStringLiteral("STEP 4: Draw the text (white on black)."),
    {QStringLiteral("Imaging.Draw.Antialias = 0"), QStringLiteral("Imaging.Draw.Color.Color = vbWhite"),
     QStringLiteral("Imaging.Draw.Text 20, 20, Text")});
// The first blur uses 200 and Step 7 uses 500. The two values are spelled out so the user can see
// the second, stronger pass.
inline const QString AuraStep5 = step(QStringLiteral("STEP 5: Blur it a lot."), {QStringLiteral("Imaging.Filters.BlurGaussian 200")});
// one line break, no empty line
inline const QString AuraStep6 = QStringLiteral(
    "STEP 6: We need to thicken it up so we replace non-black with white.\nImaging.Channels.ReplaceRGB");
inline const QString AuraStep7 = step(QStringLiteral("STEP 7: Blur it a real lot."), {QStringLiteral("Imaging.Filters.BlurGaussian 500")});
// This step draws at the same (20, 20) as Step 4. That puts the black text exactly over the white
// glow made by the blurs.
inline const QString AuraStep8 = step(QStringLiteral("STEP 8: Draw the text again (black)."),
    {QStringLiteral("Imaging.Draw.Antialias = 10"), QStringLiteral("Imaging.Draw.Color.Color = vbBlack"),
     QStringLiteral("Imaging.Draw.Text 20, 20, Text")});
inline const QString AuraStep9 = step(QStringLiteral("STEP 9: Edge detection will make it look a little sharper."),
    {QStringLiteral("Imaging.Filters.EdgeDetection 75")});
// The doubled space after "finally," is part of the text the user reads.
inline const QString AuraStep10 = step(QStringLiteral("STEP 10: And finally,  ..a little flash."),
    {QStringLiteral("Imaging.Filters.Negative RGB(0, 0, 128)")});

// "Gradient Text"
inline const QString GradientIntro = QStringLiteral("This demo will draw some text with a gradient and border.");
inline const QString GradientUndoName = QStringLiteral("Gradient Text Demo");
// The gradient has three stops, at 0, 50 and 100. It runs from ColorRGB(157, 191, 223) through
// white to ColorRGB(54, 107, 156), and it is then set as a stretched texture for the text drawn in
// Step 5.
inline const QString GradientStep3 = step(QStringLiteral("STEP 3: Create a 1 x 256 image and draw the gradient colors."),
    {QStringLiteral("Set Gradient = New Imaging"), QStringLiteral("Dim cl As Imaging_GradientColors"),
     QStringLiteral("cl.Add Imaging.Support.ColorRGB(157, 191, 223), 0"),
     QStringLiteral("cl.Add Imaging.Support.ColorRGB(255, 255, 255), 50"),
     QStringLiteral("cl.Add Imaging.Support.ColorRGB(54, 107, 156), 100"),
     QStringLiteral("Gradient.Effects.GradientLinear 5, 256, imitRGB_24, Imaging.Support.Point(0, 0), Imaging.Support.Point(0, 256), cl"),
     QStringLiteral("Set Imaging.Draw.Texture = Gradient.image"),
     QStringLiteral("Imaging.Draw.TextureStyle = imtsStretchToAction")});
// The canvas is W+20 by H+20 on transparent white. Step 5 draws at (10, 10), which leaves 10
// pixels on each side.
inline const QString GradientStep4 = step(QStringLiteral("STEP 4: Calculate size of text and create a bitmap that can hold it."),
    {QStringLiteral("Imaging.Draw.CalcTextSize Text, W, H"),
     QStringLiteral("Imaging.Import.FromNew W+20, H+20, Imaging.Support.Color(vbWhite, 0), imitRGBWithAlphaChannel_32, 0")});
inline const QString GradientStep5 = step(QStringLiteral("STEP 5: Draw the text."), {QStringLiteral("Imaging.Draw.Text 10, 10, Text")});
// The middle entry is a sentence rather than code. step() still gives it a line of its own between
// Split and Alpha.Images.Add.
inline const QString GradientStep6 = step(QStringLiteral("STEP 6: Extract the alpha."),
    {QStringLiteral("Imaging.Channels.Split"),
     QStringLiteral("The fourth channel, Imaging.Images(3), is the alpha channel.  Set the alpha channel to the Alpha Imaging object"),
     QStringLiteral("Alpha.Images.Add Images(3)")});
inline const QString GradientStep7 = step(QStringLiteral("STEP 7: Blur it a bit."), {QStringLiteral("Imaging.Filters.BlurGaussian 20")});
// This step has no source lines, so it is a single literal without the empty line that step()
// would add.
inline const QString GradientStep8 = QStringLiteral(
    "STEP 8: Loop through the palette and replace white and black with black.  Replace grays with white");
inline const QString GradientStep9 = step(QStringLiteral("STEP 9: Blur it a bit."), {QStringLiteral("Imaging.Filters.BlurGaussian 20")});
// R.Width and R.Height are shown as written. SetAlphaFromMask then uses the blurred mask from
// Steps 7 to 9 as the alpha.
inline const QString GradientStep10 = step(QStringLiteral("STEP 10: Create a new image and use this new mask as the alpha."),
    {QStringLiteral("Imaging.Import.FromNew R.Width, R.Height, Imaging.Support.Color(vbBlack)"),
     QStringLiteral("Imaging.Channels.SetAlphaFromMask Alpha.Image")});
// immtUseMostOpaque in the text tells the user that the most opaque of the two layers wins at each
// pixel.
inline const QString GradientStep11 = step(QStringLiteral("STEP 11: Overlay the outline on top of the orginal text."),
    {QStringLiteral("Imaging.Draw.AlphaMergeType = immtUseMostOpaque"), QStringLiteral("Imaging.Draw.ImageWithAlpha TopImage")});
inline const QString GradientStep12 = step(QStringLiteral("STEP 12: Add a drop shadow."),
    {QStringLiteral("Imaging.Effects.DropShadow 5, 5,Imaging.Support.ColorRGB(72, 104, 134, 10), 255")});

// "Add Alpha to Girl.jpg"
inline const QString GirlUndoName = QStringLiteral("Add alpha to girl.jpg demo.");
inline const QString GirlIntro = QStringLiteral(
    "This demo will go through a series of steps illustating a method to add some alpha to an image.");
// The escaped quotes and doubled backslash are seen by the user as "images\girl.jpg" inside
// quotes.
inline const QString GirlStep1 = step(QStringLiteral("STEP 1: Read girl.jpg from file."),
    {QStringLiteral("Imaging.Import.FromFile \"images\\girl.jpg\"")});
inline const QString GirlStep2 = step(QStringLiteral("STEP 2: Build an alpha mask with the white pixels."),
    {QStringLiteral("Imaging.Channels.SetAlphaByColor Imaging.Support.Color(vbWhite)")});
inline const QString GirlStep3 = step(QStringLiteral("STEP 3: Extract the alpha mask."), {QStringLiteral("Imaging.Channels.Split")});
// The listed lines end with Imaging.Undo, after the alpha channel has been copied into the Alpha
// object.
inline const QString GirlStep4 = step(
    QStringLiteral("STEP 4: Add the 4th Channel (alpha channel) into the Alpha Imaging object, and display"),
    {QStringLiteral("Alpha.Images.Add Imaging.Images(3)"), QStringLiteral("Imaging.Undo")});
// The two adjacent literals join into one step line. Thickness 70 and the two points are shown as
// written.
inline const QString GirlStep5 = step(QStringLiteral("STEP 5: As you can see, there is a little residue that needs to be "
                                                     "cleaned up.  The drawing functions are used to remove it."),
    {QStringLiteral("Alpha.Draw.ForeColor.Color = vbWhite"), QStringLiteral("Alpha.Draw.ForeColor.Alpha = 255"),
     QStringLiteral("Alpha.Draw.Thickness = 70"),
     QStringLiteral("Alpha.Draw.SingleLine MakePoint(108, 126), MakePoint(125, 145)")});
inline const QString GirlStep6 = step(QStringLiteral("STEP 6: Blur the edges some to get rid of the jaggies."),
    {QStringLiteral("Alpha.Filters.BlurGaussian 50")});
inline const QString GirlStep7 = step(QStringLiteral("STEP 7: Apply the new alpha mask to the original image."),
    {QStringLiteral("Imaging.Channels.SetAlphaFromMask Alpha")});
// The trailing space after DropShadow is part of the string.
inline const QString GirlStep8 = step(QStringLiteral("STEP 8: Add a drop shadow."), {QStringLiteral("Imaging.Effects.DropShadow ")});

// "Seascape"; in its lines CloudWidth is 1600, H 300 and W 400.
inline const QString SeascapeUndoName = QStringLiteral("Seascape");
// The prompt asks for 0 or 1, and SeascapeNoiseDefault offers 0. SeascapeHugo and SeascapePerlin
// are the two alternative noise lines.
inline const QString SeascapeNoisePrompt = QStringLiteral("create hugo noise (0) or perlin noise (1):");
inline const QString SeascapeNoiseDefault = QStringLiteral("0");
inline const QString SeascapePerlin = QStringLiteral("ImagingWork.Effects.PerlinNoise CloudWidth, H, 5");
inline const QString SeascapeHugo = QStringLiteral("ImagingWork.Effects.HugoNoise CloudWidth, H, 6, 9, 5");
inline const QString SeascapeSection = QStringLiteral(
    "Take a very small section of the noise\n\nImagingClouds.Import.FromImaging Imaging"
    "ImagingClouds.Effects.Crop 0, 0, 20, 20");
inline const QString SeascapeStretch = step(QStringLiteral("Stretch the clouds to fit the sky size"),
    {QStringLiteral("ImagingClouds.Effects.Resize CloudWidth, H")});
// With CloudWidth 1600 and H 300, the sun's rectangle runs from (600, 175) to (1000, 575). The
// lower edge goes past the 300-pixel height.
inline const QString SeascapeSun = QStringLiteral(
    "Draw the sun\n\nImagingClouds.Draw.FillStyle = imfsSolid"
    "ImagingClouds.Draw.ForeColor.SetRGBAColor 192, 192, 192, 255"
    "ImagingClouds.Draw.rectangle Imaging.Support.Point(CloudWidth / 2 - 200, H - 125), "
    "Imaging.Support.Point(CloudWidth / 2 + 200, H + 275), 100, 100");
// Only one line break separates the step from the source line, so there is no empty line between
// them.
inline const QString SeascapeOverlayNoise = QStringLiteral(
    "overlay the original noise onto the stretched noise\n"
    "ImagingClouds.Draw.ImageWithMergeOptions Imaging.image, 0, 0, imotFastBlend, 0.125");
// The single source line points the user to the demo code rather than listing it.
inline const QString SeascapeChop = step(
    QStringLiteral("transform pixels using a byte array to chop out low intensity noise, leaving wispy white clouds"),
    {QStringLiteral("See demo code for details")});
// The first four points form a trapezoid. Its top is the middle 400 columns, 600 to 1000 of 1600,
// and its bottom is the full width. The last four points are the W by H rectangle, (0, 0) to (399,
// 299), that the trapezoid is warped onto.
inline const QString SeascapeWarp = step(QStringLiteral("Apply Polygon Warp transform to generate perspective"),
    {QStringLiteral("ImagingWork.Import.FromImaging ImagingClouds"),
     QStringLiteral("ImagingWork.Effects.PolygonWarp Imaging.Support.Point((CloudWidth - W) / 2, 0), "
                    "Imaging.Support.Point(W + (CloudWidth - W) / 2, 0), Imaging.Support.Point(CloudWidth - 1, H - 1), "
                    "Imaging.Support.Point(0, H - 1), Imaging.Support.Point(0, 0), Imaging.Support.Point(W - 1, 0), "
                    "Imaging.Support.Point(W - 1, H - 1), Imaging.Support.Point(0, H - 1)")});
// The gradient runs from Point(0, H) to Point(0, 0), so it is laid from the bottom edge up to the
// top.
inline const QString SeascapeSky = step(QStringLiteral("create the sky gradient"),
    {QStringLiteral("Dim Colors As Imaging_GradientColors"), QStringLiteral("Set Colors = New Imaging_GradientColors"),
     QStringLiteral("Colors.Add Imaging.Support.ColorRGB(128, 128, 192), "),
     QStringLiteral("Colors.Add Imaging.Support.ColorRGB(64, 64, 128), 90"),
     QStringLiteral("ImagingSky.Effects.GradientLinear W, H, imitRGB_24, Imaging.Support.Point(0, H), "
                    "Imaging.Support.Point(0, 0), Colors")});
// The clouds are blended over the sky with imotScreen at 0.5.
inline const QString SeascapeCloudsOnSky = step(QStringLiteral("overlay the clouds onto the sky"),
    {QStringLiteral("ImagingSky.Draw.ImageWithMergeOptions ImagingWork.image, 0, 0, imotScreen, 0.5")});
// These last steps carry no source lines and are plain one-line literals.
inline const QString SeascapeWater = QStringLiteral("create the water gradient");
inline const QString SeascapeFlip = QStringLiteral("Flip the clouds and overlay onto water");
inline const QString SeascapeWaves = QStringLiteral(
    "Create a ripply transform onto the water to create the waves and a marble transform to create high "
    "frequency waves");
inline const QString SeascapeWaterWarp = QStringLiteral("Apply the same perspective as before to the water");
inline const QString SeascapeCombine = QStringLiteral("Combine images for the final effect");
inline const QString SeascapeCrop = QStringLiteral("Crop the extra");

}  // namespace quendra::imaging::stepdemos::texts

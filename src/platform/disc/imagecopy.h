#pragma once
// A planned copy out of a disc image (imagecopyplan.h) made, or an earlier
// one reused while it is whole and holds the image's own bytes.
#include "platform/disc/copyprogress.h"
#include "platform/disc/imagecopyplan.h"

// Makes the planned copy, or reuses an earlier one while its manifest holds
// (each file's size and SHA-256) and is the image's: one cut short, changed
// or partly removed since is made again, and so is one whose files are not
// the plan's or, read from the image, do not have the manifest's hashes (two
// images may share an id). The image is read for that once per image file
// (by its path, size and times) and run of the program, and not at all
// while the manifest names the image file it was made from, unchanged. A
// copy is made in a scratch folder beside its place and moved there whole,
// replacing the earlier one (a failure is an error), then its manifest is
// written beside it. Before a
// copy is made, the scratch folders of copies whose process has ended
// (killed while copying) are removed. Reports its progress and stops when it
// is cancelled, removing what it wrote. Safe on a thread of its own while the
// disc is not changed.
LocalCopy CarryOutImageCopy(const DiscFileSystem &disc, const ImageCopyPlan &plan,
                            CopyProgress *progress = nullptr);

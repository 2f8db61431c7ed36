/*
 * Gathers the key constants into lists and builds the numbered keys. FeatureFileKeys takes the
 * valued keys from PageKeys and adds the title, the preview marks and the text block keys.
 */
#include "data/featurekeys.h"

QList<PageKey> PageKeys()
{
    QList<PageKey> keys{{kFeatureImage, PageValue::Picture}, {kFeatureMovie, PageValue::Video}};
    // Index 7, the web address, goes ahead of actions 0 to 6, so this list is not in button order.
    keys << kPageActions[7];
    for (int i = 0; i < 7; ++i)
        keys << kPageActions[i];
    return keys;
}

const TextBlock *ActionTextBlock(const QByteArray &mode)
{
    for (const TextBlock &block : kActionTexts)
        if (mode == block.mode) return &block;
    // "init" ends up here too, as its block is kept outside the table.
    return nullptr;
}

QList<QByteArray> FeatureFileKeys()
{
    QList<QByteArray> keys;
    for (const PageKey &key : PageKeys())
        keys << key.key;
    keys << kFeatureTitle << kNotPreview << kPreviewMe;
    keys << kFeatureText.beginKey << kFeatureText.endKey;
    for (const TextBlock &block : kActionTexts)
        keys << block.beginKey << block.endKey;
    return keys;
}

QByteArray XprKey(int n)
{
    return "*xpr" + QByteArray::number(n);
}

QByteArray BgXprKey(int n)
{
    return "*bgxpr" + QByteArray::number(n);
}

QList<QByteArray> ControlFileKeys()
{
    QList<QByteArray> keys = {kSpriteCount, kXMethod, kYMethod, kBgYMethod};
    for (int n = 0; n < kMaxFeatures; ++n)
        keys << XprKey(n);
    for (int n = 0; n < 3; ++n)
        keys << BgXprKey(n);
    return keys;
}

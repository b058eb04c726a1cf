// Gives the start-up benchmark a code table of the size people keep: the ten one-digit and the
// hundred two-digit codes, five words each, written through the program's own store.
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

QStringList codes()
{
    QStringList all;
    for (int digit = 0; digit < 10; ++digit)
        all.append(QString::number(digit));
    for (int pair = 0; pair < 100; ++pair)
        all.append(QStringLiteral("%1").arg(pair, 2, 10, QLatin1Char('0')));
    return all;
}

// Picture words of the kind a code table holds, so that the grid draws real Chinese glyphs.
const QStringList& pictureWords()
{
    static const QStringList words =
        QStringLiteral(
            "呼啦圈 蜡烛 鸭子 耳朵 帆船 钩子 勺子 镰刀 眼镜 猫 望远镜 小树 铃儿 凳子 汽车 "
            "手套 绿柳 锄头 篱笆 酒瓶 棒球 衣服 双胞胎 沙发 寺庙 芭蕉 老虎 牛角 恐龙 鳄鱼 "
            "耳环 鲨鱼 扇儿 山虎 死尸 珊瑚 山路 山鸡 妇女 香烟 司令 石山 柿子 石狮 山药 "
            "雪山 麒麟 蛇 巴黎 蜈蚣 五环 武术 乌龟 青蛙 武士 火车 蜗牛 奥运 扇子 猪八戒")
            .split(QLatin1Char(' '));
    return words;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: fill_code_table <data folder>\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    const QStringList& words = pictureWords();
    try {
        CodeTable::start(connection, table, QString::fromLocal8Bit(argv[1]));
        const QStringList all = codes();
        for (int row = 0; row < all.size(); ++row) {
            QStringList values{all.at(row)};
            for (int word = 0; word < 5; ++word)
                values.append(words.at((row * 5 + word) % words.size()));
            table.appendRecord(values);
        }
    } catch (const StoreError& failure) {
        std::fprintf(stderr, "fill_code_table: %s\n", failure.what());
        return 1;
    }
    return 0;
}

// The operation of the home tab's banner: the addresses of the advertising pictures, which this station serves
// itself (see BannerPictures).
#include "BannerPictures.h"
#include "SampleStation.h"

SAMPLE_OPERATION(
    "apiMobile.SystemData.GetAdLinkPictureUrl", true, [](SampleStation& station, const StationRequest& request) {
        if (!station.customerOf(request))
            return SampleStation::failure(QStringLiteral("用户未登录"), QStringLiteral("not_login"));
        QJsonArray pictures;
        for (const auto& picture : BannerPictures::pictures()) {
            pictures.append(
                QJsonObject{{QStringLiteral("Url"),
                             QStringLiteral("http://%1%2").arg(station.domain(), QString::fromLatin1(picture.first))}});
        }
        return SampleStation::success(pictures);
    });

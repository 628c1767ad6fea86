#include "RemoteFixture.h"

#include "controls/M_Degit.h"
#include "display/ErrorReport.h"
#include "display/StopRequestLamp.h"
#include "fare/PanelButton.h"
#include "remote/RemoteControl.h"
#include "settings/SettingsLocation.h"
#include "settings/SideSettings.h"
#include "settings/SideSettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

// The remote interface against the real windows: what each command does to
// the panel, every refusal, and the events.
class tst_RemoteInterface : public QObject
{
    Q_OBJECT

private slots:
    void commandsRunThePanelsOwnOperations()
    {
        RemoteFixture f;
        auto answer = f.post("/api/route", {{"route", "00012"}, {"section", 2}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json["route"].toString(), QStringLiteral("00012"));
        QCOMPARE(answer.json["routeNumber"].toInt(), 12);
        QCOMPARE(answer.json["stop"].toObject()["position"].toInt(), 2);
        QCOMPARE(answer.json["stop"].toObject()["name"].toString(), QStringLiteral("上町"));
        QCOMPARE(answer.json["cells"].toArray().size(), 98);
        // From section 2 on, ticket 2 pays the base fare at stop 2: the
        // board's own cell says the same.
        QCOMPARE(answer.json["cells"].toArray()[1].toString(), f.display.Degit(2)->shownText());
        QCOMPARE(answer.json["cells"].toArray()[1].toString(), QStringLiteral("100"));
        QVERIFY(f.multimedia.commands.contains(QStringLiteral("sleep %1").arg(BusOperation::LampTestMs)));

        QCOMPARE(f.post("/api/step", {{"direction", "forward"}}).json["stop"].toObject()["name"].toString(), QStringLiteral("中町"));
        QCOMPARE(f.post("/api/step", {{"direction", "back"}}).json["stop"].toObject()["position"].toInt(), 2);

        answer = f.post("/api/late-night", {{"on", true}});
        QVERIFY(answer.json["lateNight"].toBool());
        QVERIFY(f.panel.Check2()->isChecked());

        answer = f.post("/api/backlight", {{"state", 2}});
        QCOMPARE(answer.json["backlight"].toInt(), 2);
        QVERIFY(f.panel.Option4(2)->isChecked());

        answer = f.post("/api/announce", {{"direction", "next"}});
        QCOMPARE(answer.status, 200);
        QVERIFY(f.log.contains(QStringLiteral("speak 次は、上町です。")));
        // The record's step flag moved the fares too, as the panel's key does.
        QCOMPARE(answer.json["stop"].toObject()["position"].toInt(), 3);
        QCOMPARE(answer.json["announcement"].toObject()["position"].toInt(), 1);
        QCOMPARE(answer.json["announcement"].toObject()["next"].toString(), QStringLiteral("次は、中町です。"));
        QVERIFY(answer.json["announcement"].toObject()["speaking"].toBool());
        QVERIFY(!f.post("/api/announce/stop", {}).json["announcement"].toObject()["speaking"].toBool());

        answer = f.post("/api/clear", {{"on", true}});
        QVERIFY(answer.json["cleared"].toBool());
        QVERIFY(f.panel.Check1()->isChecked());
        QCOMPARE(answer.json["strip"].toString(), QString());
        answer = f.post("/api/step", {{"direction", "forward"}});
        QCOMPARE(answer.status, 409); // the panel's keys are off while cleared
        QCOMPARE(answer.json["error"].toString(), QStringLiteral("表示消去中です"));
        answer = f.post("/api/clear", {{"on", false}});
        QCOMPARE(answer.json["strip"].toString(), QStringLiteral("中町"));

        answer = f.get("/api/state");
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json["stop"].toObject()["ticket"].toInt(), 3);
    }

    // A passenger's button from afar: the lamp on the board, the chime and
    // the words once, out again when the bus has stopped.
    void theStopRequestLightsTheBoardsLamp()
    {
        RemoteFixture f;
        auto answer = f.post("/api/stop-request", {});
        QCOMPARE(answer.status, 409);
        QCOMPARE(answer.json["error"].toString(), QStringLiteral("系統が設定されていません"));
        QVERIFY(!f.get("/api/state").json["stopRequested"].toBool());

        f.post("/api/route", {{"route", "12"}});
        answer = f.post("/api/stop-request", {});
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.json["stopRequested"].toBool());
        QCOMPARE(f.display.stopRequestLamp()->accessibleDescription(), QStringLiteral("点灯"));
        QVERIFY(f.panel.stopRequestKey()->isChecked());
        QCOMPARE(f.log.filter(QStringLiteral("次、とまります。")).size(), 1);
        QCOMPARE(f.post("/api/stop-request", {}).status, 200); // lit: nothing more
        QCOMPARE(f.log.filter(QStringLiteral("次、とまります。")).size(), 1);

        answer = f.post("/api/step", {{"direction", "forward"}});
        QVERIFY(!answer.json["stopRequested"].toBool());
        QCOMPARE(f.display.stopRequestLamp()->accessibleDescription(), QStringLiteral("消灯"));
        QVERIFY(!f.panel.stopRequestKey()->isChecked());
    }

    void refusals()
    {
        RemoteFixture f;
        QCOMPARE(f.get("/api/nothing").status, 404);
        QCOMPARE(f.get("/api/step").status, 405);
        QCOMPARE(f.post("/api/state", {}).status, 405);
        QCOMPARE(f.get("/api/events").status, 426);

        // Nothing runs before the panel could run it.
        auto answer = f.post("/api/step", {{"direction", "forward"}});
        QCOMPARE(answer.status, 409);
        QCOMPARE(answer.json["error"].toString(), QStringLiteral("系統が設定されていません"));
        answer = f.post("/api/announce", {{"direction", "next"}});
        QCOMPARE(answer.status, 409);
        QCOMPARE(answer.json["error"].toString(), QStringLiteral("この系統の放送データがありません"));
        QVERIFY(f.log.isEmpty()); // nothing was spoken

        answer = RemoteFixture::finish(f.startPost("/api/step", "{\"direction\": "));
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.json["error"].toString().contains(QStringLiteral("JSON")), answer.body);
        QCOMPARE(f.post("/api/step", {{"direction", "sideways"}}).status, 400);
        QCOMPARE(f.post("/api/route", {{"route", "123456"}}).status, 400);
        // The number is the whole text: a final newline is not let through.
        const QByteArray before = f.get("/api/state").body;
        QCOMPARE(f.post("/api/route", {{"route", "12\n"}}).status, 400);
        QCOMPARE(f.get("/api/state").body, before);
        QCOMPARE(f.post("/api/route", {{"route", "../12"}}).status, 400);
        QCOMPARE(f.post("/api/backlight", {{"state", 3}}).status, 400);
        QCOMPARE(RemoteFixture::finish(f.startPost("/api/step", QByteArray(RemoteApi::MaxBody + 1, ' '))).status, 413);
        QCOMPARE(RemoteFixture::finish(f.network.post(f.request("/api/step", {{"Content-Type", "text/plain"}}),
                                                      QByteArray("{\"direction\":\"forward\"}")))
                     .status,
                 415);

        // Another site's page in the user's browser, and a renamed one.
        QCOMPARE(f.post("/api/step", {{"direction", "forward"}}, {{"Origin", "http://evil.example"}}).status, 403);
        QCOMPARE(f.get("/api/state", {{"Host", "evil.example:8157"}}).status, 403);
        const QByteArray own = "http://127.0.0.1:" + QByteArray::number(f.server.boundAddress().port);
        QCOMPARE(f.get("/api/state", {{"Origin", own}}).status, 200);

        // The route's message comes back instead of a box.
        answer = f.post("/api/route", {{"route", "99"}});
        QCOMPARE(answer.status, 422);
        QVERIFY2(answer.json["error"].toString().startsWith(QStringLiteral("指定した系統のデータがありません")),
                 answer.body);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Asked from afar or on the keypad, a route that cannot be set leaves
    // the route, the stop, the announcements and the state reported as
    // they were.
    void aRefusedRouteChangesNothing()
    {
        RemoteFixture f;
        f.post("/api/route", {{"route", "12"}});
        f.post("/api/announce", {{"direction", "next"}});
        const QJsonObject before = f.get("/api/state").json;
        QCOMPARE(before["stop"].toObject()["position"].toInt(), 2);
        const QString status = f.panel.statusRow()->accessibleDescription();

        const auto answer = f.post("/api/route", {{"route", "999"}});
        QCOMPARE(answer.status, 422);
        QVERIFY2(answer.json["error"].toString().startsWith(QStringLiteral("指定した系統のデータがありません")),
                 answer.body);
        QCOMPARE(f.get("/api/state").json, before);

        f.panel.CommandButton1_Click(KeypadEntry::RouteKey);
        for (const int digit : {9, 9, 9}) {
            f.panel.CommandButton1_Click(digit);
        }
        QString shown;
        answerNextBox(QMessageBox::Ok, &shown);
        f.panel.Command1_Click(1);
        QCOMPARE(shown, QStringLiteral("指定した系統のデータがありません..."));
        QCOMPARE(f.get("/api/state").json, before);
        QCOMPARE(f.panel.statusRow()->accessibleDescription(), status);
    }

    void runCommandsStartPauseAndStopATimetableRunAndRefuseAnythingElse()
    {
        RemoteFixture f;
        f.post("/api/route", {{"route", "12"}});
        f.post("/api/step", {{"direction", "forward"}});
        const QJsonObject before = f.get("/api/state").json;
        QCOMPARE(before["run"], QJsonValue());
        auto answer = f.post("/api/run", {{"trip", "T1"}});
        QCOMPARE(answer.status, 422);
        QVERIFY2(answer.json["error"].toString().contains(QStringLiteral("時刻表がありません")), answer.body);

        QFile source(f.data.filePath("12.route.json"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(R"({"format": "tavelo-route", "version": 1, "route": "12", "fareRule": {"kind": "flat", "fare": 200},
            "stops": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}],
            "trips": [{"id": "T1", "headsign": "h", "service": {"id": "s"}, "times": [{"departure": "07:00:00"},
              {"departure": "07:01:00"}, {"departure": "07:02:00"}, {"departure": "07:03:00"}, {"arrival": "07:04:00"}]}]})");
        source.close();
        const QList<QPair<QString, QJsonObject>> hostile = {
            {"/api/run", {{"trip", 5}}},
            {"/api/run", {{"trip", ""}}},
            {"/api/run", {{"trip", QString(300, QLatin1Char('T'))}}},
            {"/api/run", {{"trip", "T1"}, {"speed", 0}}},
            {"/api/run", {{"trip", "T1"}, {"speed", 601}}},
            {"/api/run", {{"trip", "T1"}, {"speed", 1.5}}},
            {"/api/run", {{"trip", "T1"}, {"speed", "60"}}},
            {"/api/run/pause", {{"paused", "yes"}}},
            {"/api/run/pause", {}},
        };
        for (const auto &[path, body] : hostile) {
            answer = f.post(path, body);
            QVERIFY2(answer.status == 400 && answer.json["error"].isString(), qPrintable(path + answer.body));
        }
        answer = f.post("/api/run", {{"trip", "T9"}});
        QCOMPARE(answer.status, 422);
        QVERIFY2(answer.json["error"].toString().contains("T9"), answer.body);
        QCOMPARE(f.post("/api/run/pause", {{"paused", true}}).status, 409); // nothing runs
        QCOMPARE(f.get("/api/state").json, before);

        // Back to the start for the run, then its state with every change.
        answer = f.post("/api/run", {{"trip", "T1"}, {"speed", 60}});
        QCOMPARE(answer.status, 200);
        QJsonObject run = answer.json["run"].toObject();
        QCOMPARE(answer.json["stop"].toObject()["position"].toInt(), 1);
        QCOMPARE(run["mode"].toString(), "timetable");
        QCOMPARE(run["trip"].toString(), "T1");
        QCOMPARE(run["speed"].toInt(), 60);
        QVERIFY2(run["clock"].toString().startsWith("06:59:5"), qPrintable(run["clock"].toString()));
        QCOMPARE(run["next"].toObject(), (QJsonObject{{"position", 2}, {"at", "07:00:00"}}));
        QVERIFY(f.panel.statusRow()->text().startsWith(QStringLiteral("時刻表運行 ×60 06:59:5")));
        QVERIFY(f.panel.statusRow()->text().contains(QStringLiteral("次 07:00 上町")));

        QVERIFY(f.post("/api/run/pause", {{"paused", true}}).json["run"].toObject()["paused"].toBool());
        QCOMPARE(f.post("/api/run/stop", {}).json["run"], QJsonValue());
        QVERIFY(!f.panel.statusRow()->text().contains(QStringLiteral("時刻表運行")));
    }

    void heldInputAnswers409AndNeverRunsInside()
    {
        RemoteFixture f;
        f.multimedia.waitMs = 1000;
        // Requests that arrive while the lamp test holds the panel.
        QNetworkReply *step = nullptr;
        QNetworkReply *state = nullptr;
        connect(&f.bus.inputHold(), &InputHold::changed, this, [&] {
            if (!step && f.bus.heldReason() == QStringLiteral("ランプテスト中です")) {
                step = f.startPost("/api/step", R"({"direction":"forward"})");
                state = f.network.get(f.request("/api/state"));
            }
        });
        const auto route = RemoteFixture::finish(f.startPost("/api/route", R"({"route":"12"})"));
        QCOMPARE(route.status, 200);
        QCOMPARE(route.json["stop"].toObject()["position"].toInt(), 1);
        QCOMPARE(route.json["held"].toString(), QString());
        QVERIFY(step && state);
        const auto stepAnswer = RemoteFixture::finish(step);
        QCOMPARE(stepAnswer.status, 409);
        QCOMPARE(stepAnswer.json["error"].toString(), QStringLiteral("ランプテスト中です"));
        QCOMPARE(RemoteFixture::finish(state).json["held"].toString(), QStringLiteral("ランプテスト中です"));
        QCOMPARE(f.bus.route().currentStop(), 1); // the step never ran
    }

    void tokenBeyondThisMachine()
    {
        RemoteFixture f(false, QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(f.get("/api/state").status, 401);
        QCOMPARE(f.get("/api/state", {{"Authorization", "Bearer 0123456789abcdef0123456789abcdee"}}).status, 401);
        QCOMPARE(f.get("/api/state", {{"Authorization", "Bearer 0123456789abcdef0123456789abcdef"}}).status, 200);
        QCOMPARE(f.get("/?token=0123456789abcdef0123456789abcdef").status, 200);
        // The pages hold no secret: they load without the token and say what
        // is missing; nothing else answers without it.
        QCOMPARE(f.get("/board?token=0123").status, 200);
        QCOMPARE(f.get("/remote.js").status, 200);
        QCOMPARE(f.get("/api/state?token=0123").status, 401);
        QCOMPARE(f.post("/", {}).status, 401);
    }

    void eventsFollowEveryChangeOnEveryMirror()
    {
        RemoteFixture f;
        constexpr int Mirrors = 20;
        std::vector<std::unique_ptr<QWebSocket>> mirrors;
        std::vector<QStringList> received(Mirrors);
        QUrl events = f.url("/api/events");
        events.setScheme("ws");
        for (int i = 0; i < Mirrors; ++i) {
            mirrors.push_back(std::make_unique<QWebSocket>());
            QObject::connect(mirrors.back().get(), &QWebSocket::textMessageReceived,
                             [&received, i](const QString &message) { received[i] << message; });
            mirrors.back()->open(events);
        }
        // Each gets the state when it connects.
        QTRY_VERIFY(std::all_of(received.begin(), received.end(), [](const QStringList &r) { return r.size() == 1; }));
        QTRY_COMPARE(f.server.eventClientCount(), Mirrors);

        const auto stopOf = [](const QString &message) {
            return QJsonDocument::fromJson(message.toUtf8()).object()["stop"].toObject()["position"].toInt();
        };
        f.post("/api/route", {{"route", "12"}});
        QTRY_VERIFY(std::all_of(received.begin(), received.end(), [&](const QStringList &r) { return stopOf(r.last()) == 1; }));
        // A change made on the panel itself reaches the mirrors too.
        f.panel.Command2(1)->click();
        QTRY_VERIFY(std::all_of(received.begin(), received.end(), [&](const QStringList &r) { return stopOf(r.last()) == 2; }));
        f.panel.Check2()->click();
        QTRY_VERIFY(std::all_of(received.begin(), received.end(), [](const QStringList &r) {
            return QJsonDocument::fromJson(r.last().toUtf8()).object()["lateNight"].toBool();
        }));

        // An announcement starts, and its end is told too.
        f.post("/api/announce", {{"direction", "next"}});
        const auto speaking = [](const QString &message) {
            return QJsonDocument::fromJson(message.toUtf8()).object()["announcement"].toObject()["speaking"].toBool();
        };
        QTRY_VERIFY(speaking(received[0].last()));
        f.speech.lastEngine->stop(); // the engine finished speaking
        QTRY_VERIFY(!speaking(received[0].last()));

        // A socket elsewhere than /api/events, or from another site, is
        // refused before the upgrade.
        for (const QByteArray &origin : {QByteArray(), QByteArray("http://evil.example")}) {
            QWebSocket stray(QString::fromLatin1(origin));
            QUrl where = origin.isEmpty() ? f.url("/api/state") : events;
            where.setScheme("ws");
            QSignalSpy failed(&stray, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
            stray.open(where);
            QVERIFY(failed.wait());
            QVERIFY(stray.errorString().contains(origin.isEmpty() ? "404" : "403"));
        }
        QCOMPARE(f.server.eventClientCount(), Mirrors);

        mirrors.clear();
        QTRY_COMPARE(f.server.eventClientCount(), 0);
    }

    void startsAsRememberedAndSaysWhere()
    {
        RemoteFixture f;
        const QString side = f.data.filePath("R57.side.json");
        SideSettings remembered;
        remembered.remoteEnabled = true;
        remembered.remoteAddress = QStringLiteral("127.0.0.1:0");
        QVERIFY(remembered.save(side));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        SideSettingsStore store(side);
        RemoteControl control(f.display, store, std::nullopt, outStream, errStream);
        QVERIFY2(control.isRunning(), qPrintable(err));
        const quint16 port = control.server()->boundAddress().port;
        QCOMPARE(out, QStringLiteral("リモート操作: http://127.0.0.1:%1/\n").arg(port));

        // The menu's switch stops it and remembers that.
        control.setEnabled(false);
        QVERIFY(!control.isRunning());
        QVERIFY(!SideSettings::load(side).remoteEnabled);
        control.setEnabled(true);
        QVERIFY(control.isRunning());
        QVERIFY(SideSettings::load(side).remoteEnabled);

        // The command line wins over the file, for this run only.
        out.clear();
        RemoteControl asked(f.display, store, QStringLiteral("[::1]:0"), outStream, errStream);
        QVERIFY(asked.isRunning());
        QVERIFY2(out.startsWith(QStringLiteral("リモート操作: http://[::1]:")), qPrintable(out));
        QCOMPARE(SideSettings::load(side).remoteAddress, QStringLiteral("127.0.0.1:0"));
    }

    // The display's size and the remote switch share one file: neither
    // writer puts back what it read before the other saved.
    void theSideFileKeepsWhatEachWriterSaved()
    {
        RemoteFixture f;
        QTemporaryDir folder;
        const SettingsLocation location(folder.filePath("R57"), folder.path(), true);
        PlatformServices services = f.services();
        services.settings = &location;
        Form1 display(services);
        SideSettings start;
        start.remoteAddress = QStringLiteral("127.0.0.1:0");
        QVERIFY(start.save(location.sidePath()));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        RemoteControl control(display, display.sideSettings(), std::nullopt, outStream, errStream);

        display.setDisplayScale(150);
        control.setEnabled(true);
        QVERIFY2(control.isRunning(), qPrintable(err));
        QCOMPARE(SideSettings::load(location.sidePath()).displayScale, 150);
        display.setDisplayScale(200);
        const SideSettings saved = SideSettings::load(location.sidePath());
        QVERIFY(saved.remoteEnabled);
        QCOMPARE(saved.remoteAddress, QStringLiteral("127.0.0.1:0"));
        QCOMPARE(saved.displayScale, 200);
    }
};

QTEST_MAIN(tst_RemoteInterface)
#include "tst_RemoteInterface.moc"

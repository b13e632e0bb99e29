// The calendar tab: this month at a glance. A header with the month and today's date, a row of
// weekday letters, and the days in seven columns with today on a pill in the accent colour.
// The page (cells, texts, row height) comes from `calendar`; every size from IslandStyle.
import QtQuick
import Brimvale

Item {
    id: calendarView
    objectName: "calendarView"
    readonly property var m: IslandStyle.metrics
    readonly property real columnWidth: IslandStyle.calendarColumnWidth(width)

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: m.calendarSpacing
        bottomPadding: m.calendarBottomPadding

        Item {
            id: header
            width: parent.width
            height: Math.max(monthYear.implicitHeight, weekdayDay.implicitHeight)
            Text {
                id: monthYear
                objectName: "calendarMonthYear"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - weekdayDay.implicitWidth - m.calendarHeaderSpacing)
                text: calendar.monthYear
                color: m.calendarMonthYearColor
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.pixelSize: m.calendarMonthYearFont.pointSize
                font.weight: m.calendarMonthYearFont.weight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: text
            }
            Text {
                id: weekdayDay
                objectName: "calendarWeekdayDay"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: calendar.weekdayDay
                color: m.calendarSecondaryColor
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.pixelSize: m.calendarWeekdayDayFont.pointSize
                font.weight: m.calendarWeekdayDayFont.weight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: text
            }
        }

        Row {
            width: parent.width
            Repeater {
                model: calendar.weekdayLabels
                Text {
                    required property string modelData
                    required property int index
                    width: parent.width / m.calendarColumns
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: m.calendarSecondaryColor
                    textFormat: Text.PlainText
                    font.pixelSize: m.calendarWeekdayLabelFont.pointSize
                    font.weight: m.calendarWeekdayLabelFont.weight
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: calendar.weekdayNames[index] || modelData
                    Accessible.description: modelData
                }
            }
        }

        Grid {
            objectName: "calendarGrid"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: m.calendarColumns
            rowSpacing: m.calendarRowSpacing
            columnSpacing: m.calendarColumnSpacing
            Repeater {
                model: calendar.cells
                Rectangle {
                    required property var modelData
                    readonly property var look: IslandStyle.calendarDayCell(modelData.isToday, island.accentColor)
                    objectName: modelData.isToday ? "calendarToday" : modelData.empty ? "calendarFiller" : "calendarDay"
                    width: calendarView.columnWidth
                    height: calendar.cellSize
                    radius: height / 2
                    color: modelData.empty ? "transparent" : look.background
                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        visible: !modelData.empty
                        text: modelData.day
                        color: look.textColor
                        font.pixelSize: look.font.pointSize
                        font.weight: look.font.weight
                    }
                    Accessible.role: Accessible.StaticText
                    Accessible.ignored: modelData.empty
                    Accessible.name: modelData.empty ? "" : String(modelData.day)
                    Accessible.description: modelData.isToday ? "today" : ""
                }
            }
        }
    }
}

// The program's start-up, as Project1 does it, to the window's first paint.

#include "ErrorBox.h"
#include "FirstPaint.h"
#include "StartUp.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    ui::SetUpApplication(application);
    ui::TForm1 Form1;
    bench::EndAtFirstPaint end(Form1);
    Form1.show();
    return ui::Application::exec();
}

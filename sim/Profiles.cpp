#include "ModuleSimulator.h"

std::vector<std::string> BuiltInProfileNames()
{
    return {"qz345-3.02"};
}

std::optional<ModuleProfile> BuiltInProfile(std::string_view name)
{
    if (name != "qz345-3.02") {
        return std::nullopt;
    }
    ModuleProfile p;
    p.name = "qz345-3.02";
    return p;
}

std::optional<ModuleProfile> ProfileFromJson(const QByteArray&, QString* error)
{
    if (error) {
        *error = "not yet";
    }
    return std::nullopt;
}

std::optional<ModuleProfile> LoadProfileFile(const QString& path, QString* error)
{
    Q_UNUSED(path);
    return ProfileFromJson({}, error);
}

std::optional<ModuleProfile> FindProfile(const QString& nameOrPath, QString* error)
{
    if (auto p = BuiltInProfile(nameOrPath.toStdString())) {
        return p;
    }
    return LoadProfileFile(nameOrPath, error);
}

QByteArray ProfileToJson(const ModuleProfile&)
{
    return {};
}
